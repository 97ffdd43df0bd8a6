/*
 * Receives a converted file's bytes and writes them only if they differ from the target's present
 * content. While the output matches the old file it is merely compared; at the first difference a
 * new file is created, the matching start is copied from the old content, and writing goes on from
 * there. The order is Write calls, then Finish, then Seal for a created file; StartOver returns to
 * the beginning. A failure discards the new file and stays in force until StartOver.
 */
#include "run/target_output.h"

#include <algorithm>
#include <cstring>

#include "common/byte_source.h"
#include "run/status_texts.h"

namespace morvane {

namespace {

constexpr std::size_t kComparePiece = std::size_t{64} * 1024;

}  // namespace

// Only a regular old file can be compared with, so for any other kind the old content is dropped
// and the state begins at Writing.
TargetOutput::TargetOutput(std::filesystem::path target, const platform::FileFacts& old, ByteSource* oldContent,
                           const platform::Folder& folder, std::function<IoStatus()> beforeCreate, Differing differing)
    : target_(std::move(target)),
      folder_(folder),
      old_(old),
      oldContent_(old.kind == platform::FileKind::Regular ? oldContent : nullptr),
      beforeCreate_(std::move(beforeCreate)),
      differing_(differing),
      state_(old.kind == platform::FileKind::Regular ? State::Comparing : State::Writing) {}

bool TargetOutput::Write(const void* data, std::size_t n) {
    if (state_ == State::Failed) return false;
    // In compare-only use the answer is known after the first difference; the bytes are just
    // counted, so produced_ still gives the full size.
    if (state_ == State::Differs) {
        produced_ += n;
        return true;
    }
    if (state_ == State::Comparing) {
        if (SameAsOld(data, n)) {
            produced_ += n;
            return true;
        }
        // produced_ does not yet include this piece, so StartWriting copies exactly the part known
        // to be equal, and the whole piece is written below.
        if (!StartWriting()) return false;
    } else if (!file_.IsCreated() && !StartWriting()) {
        return false;
    }
    // StartWriting also succeeds in compare-only use, where it creates no file to write to.
    if (state_ == State::Differs) {
        produced_ += n;
        return true;
    }
    if (!file_.Write(data, n)) return Fail(file_.ErrorText());
    produced_ += n;
    return true;
}

void TargetOutput::StartOver() {
    file_.Discard();
    oldFile_.Close();
    oldFileTried_ = false;
    produced_ = 0;
    unchanged_ = false;
    error_ = {};
    state_ = old_.kind == platform::FileKind::Regular ? State::Comparing : State::Writing;
}

bool TargetOutput::SameAsOld(const void* data, std::size_t n) {
    // Output that runs past the old end differs, whatever its bytes are; this also keeps the
    // comparison below within the held bytes.
    if (produced_ + n > old_.size) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (oldContent_ != nullptr) {
        const std::span<const std::uint8_t> held = oldContent_->Held();
        // Held bytes serve only when they are the whole old file; otherwise the loop below reads
        // it in pieces.
        if (held.size() == old_.size) return std::memcmp(held.data() + produced_, bytes, n) == 0;
    } else if (!oldFileTried_) {
        // One attempt until StartOver: if the open fails or finds another file, oldFile_ stays
        // closed, ReadOld fails and the output counts as different.
        oldFileTried_ = true;
        // Another file than the one looked at is never taken as equal.
        if (!oldFile_.OpenIn(folder_, target_.filename()) || oldFile_.Facts().identity != old_.identity) {
            oldFile_.Close();
        }
    }
    for (std::size_t done = 0; done < n;) {
        const std::size_t want = std::min(n - done, kComparePiece);
        if (!ReadOld(produced_ + done, want) || std::memcmp(piece_.data(), bytes + done, want) != 0) return false;
        done += want;
    }
    return true;
}

bool TargetOutput::ReadOld(std::uint64_t offset, std::size_t n) {
    // Only ever grows, so the buffer is reused between calls; callers must go by n, not by its
    // size.
    piece_.resize(std::max(piece_.size(), n));
    std::size_t got = 0;
    // A short read counts as failure, so stale bytes in piece_ are never compared or copied.
    if (oldContent_ != nullptr) return oldContent_->ReadAt(offset, piece_.data(), n, got) && got == n;
    return oldFile_.IsOpen() && oldFile_.ReadAt(offset, piece_.data(), n, got) && got == n;
}

bool TargetOutput::StartWriting() {
    if (differing_ == Differing::OnlyCompared) {
        state_ = State::Differs;
        oldFile_.Close();
        return true;
    }
    state_ = State::Writing;
    // Runs before the file is created, and again if writing starts anew after StartOver; its
    // failure becomes this output's error.
    if (beforeCreate_) {
        if (IoStatus ready = beforeCreate_(); !ready) return Fail(ready.why);
    }
    // A target seen missing is made so that it never replaces a file that takes the name meanwhile.
    const platform::TargetName name =
        old_.kind == platform::FileKind::Missing ? platform::TargetName::SeenFree : platform::TargetName::MayBeTaken;
    if (IoStatus created = file_.Create(folder_, target_, name); !created) return Fail(created.why);
    // The bytes so far equal the old ones: they come from there.
    for (std::uint64_t done = 0; done < produced_;) {
        // With 150000 equal bytes the pieces are 65536, 65536 and 18928.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(produced_ - done, kComparePiece));
        const std::span<const std::uint8_t> held =
            oldContent_ != nullptr ? oldContent_->Held() : std::span<const std::uint8_t>();
        const std::uint8_t* bytes = held.size() == old_.size ? held.data() + done : nullptr;
        if (bytes == nullptr) {
            // The equal bytes were not kept, so if the old file can no longer supply them the
            // output cannot be completed.
            if (!ReadOld(done, want)) return Fail(MessageId::FileChangedWhileConverted);
            bytes = piece_.data();
        }
        if (!file_.Write(bytes, want)) return Fail(file_.ErrorText());
        done += want;
    }
    oldFile_.Close();
    return true;
}

bool TargetOutput::Fail(Phrase why) {
    state_ = State::Failed;
    error_ = std::move(why);
    file_.Discard();
    return false;
}

IoStatus TargetOutput::Finish() {
    // Equality needs the full length too: 100 matching bytes of an old 120 are a shorter file,
    // which is written out below.
    if (state_ == State::Comparing && produced_ == old_.size) {
        unchanged_ = true;
        oldFile_.Close();
        return IoStatus::Success(PathDisplayText(target_));
    }
    // Empty, or shorter than the old.
    if (state_ != State::Failed && state_ != State::Differs && !file_.IsCreated()) StartWriting();
    // Tested after StartWriting, whose result is ignored above because a failure shows in the
    // state.
    if (state_ == State::Failed)
        return IoStatus::Failure(IoError::WriteFailed, PathDisplayText(target_), produced_, error_);
    return IoStatus::Success(PathDisplayText(target_));
}

// Tells whether the file now under the target's name has the same bytes as the new one, comparing
// sizes first and then pieces. The identity in there is filled once the sizes agree, even if the
// bytes then differ, so use it only on true.
bool TargetOutput::TargetHoldsResult(platform::FileIdentity& there) {
    platform::InputFile now;
    if (!file_.IsCreated() || !now.OpenIn(folder_, target_.filename()) || now.Facts().size != produced_) return false;
    there = now.Facts().identity;
    std::vector<std::uint8_t> mine(kComparePiece);
    piece_.resize(std::max(piece_.size(), kComparePiece));
    for (std::uint64_t offset = 0; offset < produced_;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(produced_ - offset, kComparePiece));
        std::size_t got = 0;
        std::size_t gotThere = 0;
        if (!file_.ReadAt(offset, mine.data(), want, got) || got != want ||
            !now.ReadAt(offset, piece_.data(), want, gotThere) || gotThere != want ||
            std::memcmp(mine.data(), piece_.data(), want) != 0) {
            return false;
        }
        offset += want;
    }
    return true;
}

// Call after Finish has left a created file; unchanged and compare-only results have none. The old
// file's attributes are taken over before the file is made durable, and either failure discards
// it. Putting it under the target's name is not done here.
IoStatus TargetOutput::Seal() {
    if (old_.kind == platform::FileKind::Regular) {
        if (IoStatus kept = file_.TakeOver(old_, false); !kept) {
            file_.Discard();
            return kept;
        }
    }
    IoStatus durable = file_.MakeDurable();
    if (!durable) file_.Discard();
    return durable;
}

}  // namespace morvane
