// The shell's start-up module: its text provider, the shell texts and the schema run.
#pragma once

#include "ShellTextProvider.h"

#include <QString>
#include <cstdint>

namespace qvShell {

// The provider the main window creates when it prepares itself and releases at shutdown.
com::ComPtr<ShellTextProvider::IShellTextProvider>& textProvider();

// Shell text `id` from the provider: kind 1 through the session's TranslateLabel, any other
// kind through TranslateMessage under the provider's component name.
QString TRANSLATE(int32_t id, int32_t kind);

// Runs the schema manager over the session's database, handing it the alert receiver when
// both sides support alerts.
void ApplyNewSchemaUpdates(const com::ComPtr<com::IUnknown>& receiver);

} // namespace qvShell
