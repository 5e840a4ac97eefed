// The run time's dialogs and input: MsgBox, InputBox, DoEvents, SendKeys, Beep.
#pragma once

#include "Export.h"

#include <QString>
#include <cstdint>

namespace vb {

enum VbMsgBoxStyle : int32_t {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbDefaultButton4 = 768,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
    vbMsgBoxHelpButton = 16384,
    vbMsgBoxSetForeground = 65536,
    vbMsgBoxRight = 524288,
    vbMsgBoxRtlReading = 1048576,
};

enum VbMsgBoxResult : int32_t {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// A modal message box over the active window; the title defaults to the application's
// name. Returns the answer; closing the box answers Cancel where there is one, else the
// only or the last button (No, OK).
QV_PLATFORM_EXPORT int32_t MsgBox(const QString& prompt, int32_t buttons = vbOKOnly, const QString& title = QString());

// A modal input box; Cancel gives "".
QV_PLATFORM_EXPORT QString InputBox(const QString& prompt, const QString& title = QString(),
                                    const QString& defaultText = QString());

QV_PLATFORM_EXPORT void DoEvents();
QV_PLATFORM_EXPORT void Beep();

// Posts the keys to the widget that has the focus, after the event being handled: plain
// characters, "~" Enter, "+" Shift, "^" Control, "%" Alt, "(...)" groups under a modifier,
// "{TAB}", "{ENTER}", "{ESC}", "{RIGHT}", "{F1}" ... and "{KEY n}" repeats. Error 5 for a
// malformed text.
QV_PLATFORM_EXPORT void SendKeys(const QString& keys);

} // namespace vb
