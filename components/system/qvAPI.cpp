// qvAPI's class table: the seven helper classes, each creatable by "qvAPI." and its name.
#include "CAPI_Locale.h"
#include "CFiles.h"
#include "CShell.h"
#include "CSystem.h"
#include "cRegistry.h"
#include "clsRegistry.h"
#include "clsWindows.h"

#include "com/Component.h"

// Ties each name and class id to the C++ class behind it, so that com::CreateObject can be given
// either one. The quoted names are what callers pass at run time, so changing one breaks them
// without any compile error.
QV_CLASS_TABLE(QV_CLASS("qvAPI.clsRegistry", qvAPI::CLSID_clsRegistry, qvAPI::clsRegistry),
               QV_CLASS("qvAPI.CAPI_Locale", qvAPI::CLSID_CAPI_Locale, qvAPI::CAPI_Locale),
               QV_CLASS("qvAPI.CSystem", qvAPI::CLSID_CSystem, qvAPI::CSystem),
               QV_CLASS("qvAPI.clsWindows", qvAPI::CLSID_clsWindows, qvAPI::clsWindows),
               QV_CLASS("qvAPI.CFiles", qvAPI::CLSID_CFiles, qvAPI::CFiles),
               QV_CLASS("qvAPI.CShell", qvAPI::CLSID_CShell, qvAPI::CShell),
               QV_CLASS("qvAPI.cRegistry", qvAPI::CLSID_cRegistry, qvAPI::cRegistry))
