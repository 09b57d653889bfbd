// The animation members of CItem: fades and moves, carried out by the attach
// modules of this folder. They live here so that the core does not depend
// on the animation layer.
#include "animation/CIIFadeAnime.h"
#include "animation/CIIMoveAnime.h"
#include "core/CItem.h"

namespace {

// The depth a fade in rises to and a fade out starts from.
int VisibleDepthOf(const CItem& item) {
    if (item.GetColorDepthOwn() >= 0) return item.GetColorDepthOwn();
    if (const CItem* parent = item.GetParentItem()) return parent->GetColorDepth();
    return CItem::GetColorDepthMax();
}

}  // namespace

void CItem::Fade(bool in, int time, int depthTo, int depthFrom, double ease) {
    CIIFadeAnime::CreateModule(this)->Fade(in, IsAnimationEnable() ? time : 0, depthTo, depthFrom, ease);
}

void CItem::FadeIn(int time) {
    Fade(true, time, VisibleDepthOf(*this), 0, 1.0);
}

void CItem::FadeOut(int time, bool onlyIfVisible) {
    if (onlyIfVisible && !IsVisibleRegard()) return;
    Fade(false, time, 0, VisibleDepthOf(*this), 1.0);
}

void CItem::FadeStop() {
    if (CIIFadeAnime* fade = CIIFadeAnime::GetModule(this)) fade->Stop();
}

bool CItem::IsFadingIn() const {
    const CIIFadeAnime* fade = CIIFadeAnime::GetModule(this);
    return fade && fade->IsFadingIn();
}

bool CItem::IsFadingOut() const {
    const CIIFadeAnime* fade = CIIFadeAnime::GetModule(this);
    return fade && fade->IsFadingOut();
}

void CItem::Move(int time, const CRect& rect, double ease) {
    CArray<CRect, CRect> rects;
    rects.Add(rect);
    Move(time, rects, ease);
}

void CItem::Move(int time, const CArray<CRect, CRect>& rects, double ease) {
    if (rects.GetSize() == 0) return;
    const bool animated = IsAnimationEnable() && IsMoveEnable();
    CIIMoveAnime::CreateModule(this)->Move(animated ? time : 0, rects, ease);
}

void CItem::MoveStop() {
    if (CIIMoveAnime* move = CIIMoveAnime::GetModule(this)) move->Stop();
}

bool CItem::IsMoving() const {
    // A move animation is a pending change: most items have none, and then
    // no module list is searched.
    if (!HasPendingChangeModules()) return false;
    const CIIMoveAnime* move = CIIMoveAnime::GetModule(this);
    return move && move->IsMoving();
}
