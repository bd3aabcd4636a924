/*
 * Tells the player when saving fails or is only temporary, in a band on screen and in words to
 * announce. frameEnded is the one place that reads the save status and changes the notice; draw
 * and item only show the text it left, and an empty text means no notice.
 */
#include "screens/SaveNotice.h"

#include "screens/Words.h"

namespace teselas {

namespace {

constexpr double kTop = 730;  // the band over the foot of the view, just below the letter tiles
// Six seconds at 60 frames a second.
constexpr int kTemporaryFrames = 6 * 60;
constexpr rt::Color kWhite{255, 255, 255};

// Why a save failed, in the player's words.
const char* failedText(rt::SaveProblem problem) {
  switch (problem) {
    case rt::SaveProblem::NoSpace:
      return text::CannotSaveNoSpace;
    case rt::SaveProblem::NoPermission:
      return text::CannotSaveNoPermission;
    case rt::SaveProblem::Blocked:
      return text::CannotSaveBlocked;
    case rt::SaveProblem::Other:
      break;
  }
  // Other ends up here, as would a value outside the enum.
  return text::CannotSave;
}

}  // namespace

SaveNotice::SaveNotice(Game& game)
    : game_(game),
      view_(game.world.view()),
      band_{view_.left, kTop, view_.width, view_.bottom() - kTop},
      savedAgain_(game.texts.get(text::SavedAgain)), temporary_(game.texts.get(text::Temporary)) {
  using P = rt::SaveProblem;
  // Indexed by the problem's own value, so failed_ needs a slot for each of them.
  for (P problem : {P::Other, P::NoSpace, P::NoPermission, P::Blocked})
    failed_[static_cast<size_t>(problem)] = game.texts.get(failedText(problem));
}

void SaveNotice::draw() {
  if (shown_.empty()) return;
  rt::SpriteDraw band;
  band.sprite = "spr_Mascara";
  band.y = band_.top;
  band.yscale = band_.height / view_.height;  // spr_Mascara covers the whole view
  game_.world.drawSprite(band);
  // Two lines of the small font fill the band.
  game_.world.drawText(shown_, font::NevisChica, kWhite, view_.left + view_.width / 2, band_.top + 2);
}

std::optional<rt::AccessibleItem> SaveNotice::item() const {
  if (shown_.empty()) return std::nullopt;
  return rt::AccessibleItem{rt::AccessibleItem::Role::Text, "aviso", shown_, band_};
}

void SaveNotice::appendState(std::string& out) const {
  out += shown_;
  out += '|';
  out += failing_ ? 'f' : '-';
  out += toldTemporary_ ? 't' : '-';
  out += askedToKeep_ ? 'k' : '-';
  // Raw bytes, so the string may contain zeros; it differs on each frame of the countdown.
  out.append(reinterpret_cast<const char*>(&temporaryFrames_), sizeof temporaryFrames_);
}

std::string SaveNotice::frameEnded() {
  const rt::SaveStatus status = game_.store.saveStatus();
  std::string say;
  if (status.failing) {
    const std::string& failed = failed_[static_cast<size_t>(status.problem)];
    // Compared with the text on show, so a lasting failure is announced once and a change of cause
    // again.
    if (failed != shown_) say = failed;
    failing_ = true;
    shown_ = failed;
  } else {
    // Recovery is only announced, never drawn. If the temporary notice falls due in the same
    // frame, its words replace these.
    if (failing_) say = savedAgain_;
    failing_ = false;
    if (status.temporary && !toldTemporary_) {
      toldTemporary_ = true;
      temporaryFrames_ = kTemporaryFrames;
      say = temporary_;
    }
    // Brings the notice back after a failure has covered it, if frames are left.
    if (temporaryFrames_ > 0)
      shown_ = temporary_;
    else
      shown_.clear();
  }
  // Counts during failures too. The frame that sets 360 already uses one, so the text is chosen
  // for 360 frames at most.
  if (temporaryFrames_ > 0) --temporaryFrames_;
  // Something worth keeping now: the first solve of the run.
  if (!askedToKeep_ && game_.world.screenName() == screen::Answer) {
    askedToKeep_ = true;
    game_.world.platform().askToKeepSaves();
  }
  return say;
}

}  // namespace teselas
