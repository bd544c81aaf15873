// BGXM: the standard menu, toolbar and actions shared by the forms that show a menu.
// A form with the standard menu does not call these itself: FormBase does it on entry and on
// activation (menuKind() == MenuKind::Standard, own items from ownMenuItems()).
#pragma once

#include <QString>

namespace tarvi::shell {

class Frame;

inline constexpr const char* kStdMenuName = "GXDefMenu";
inline constexpr int kStdItemTotal = 32;

// Builds the 31 entries (or, when already built, only drops the previous form's own items);
// item count n + 32.
void GXStdMenu(Frame& frame, int ownItems);
// The seven toolbar buttons (nothing when already built).
void GXStdToolbar(Frame& frame);
// Carries out a standard command on the frame's active form. Returns false when the active
// form has no such operation (the router then shows "Opcion no disponible"). The refresh and
// the confirm reach the form's GXMoveMnu only once every box of it passes (BoxesPass).
bool GXStdAction(Frame& frame, const QString& id);
// The common key routine: maps no key.
void GXStdKeys(int& key, int shift);

// Navigation codes given to GXMoveMnu.
enum MoveCode { kMovePrev = 0, kMoveNext = 1, kMoveFirst = 2, kMoveLast = 3, kMoveRefresh = 4,
                kMoveSelect = 5, kMoveDelete = 6, kMoveConfirm = 7 };

}  // namespace tarvi::shell
