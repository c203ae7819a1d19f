#pragma once

#include "MainView.h"

#include <windows.h>

namespace tolvar::win32 {

// The analysis dialogs: the values of a split or a join in framed rows, and
// the confirm button (Split or Join, the default, enabled as the sheet says)
// beside Close (Escape, the close box). True when the user confirmed.
bool ShowSplitAnalysis(HWND owner, const app::SplitAnalysisSheet& sheet);
bool ShowJoinAnalysis(HWND owner, const app::JoinAnalysisSheet& sheet);

} // namespace tolvar::win32
