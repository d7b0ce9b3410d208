#pragma once
// The flat progress bar as a screen reader sees it: a progress bar whose value is the
// position it was given (not the value its animation has drawn so far), between the
// bar's minimum and maximum, told by a value change whenever the position changes. The
// computer's thinking gauge and the analysis' progress are such bars.
class TFlatProgressBar;

// Installs the accessible interface of the flat progress bars (once) and tells a screen
// reader that `bar`'s position changed.
void RegisterProgressBarAccessible();
void NotifyProgressBarValue(TFlatProgressBar& bar);
