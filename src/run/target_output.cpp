#include "run/target_output.h"

#include <algorithm>
#include <cstring>

#include "run/status_texts.h"

namespace morvane {

namespace {

constexpr std::size_t kComparePiece = std::size_t{64} * 1024;

}  // namespace

TargetOutput::TargetOutput(std::filesystem::path target, const platform::FileFacts& old,
                           std::span<const std::uint8_t> oldBytes, std::function<IoStatus()> beforeCreate,
                           Differing differing)
    : target_(std::move(target)),
      old_(old),
      oldBytes_(oldBytes),
      oldInMemory_(old.kind == platform::FileKind::Regular && oldBytes.size() == old.size),
      beforeCreate_(std::move(beforeCreate)),
      differing_(differing),
      state_(old.kind == platform::FileKind::Regular ? State::Comparing : State::Writing) {}

bool TargetOutput::Write(const void* data, std::size_t n) {
    if (state_ == State::Failed) return false;
    if (state_ == State::Differs) {
        produced_ += n;
        return true;
    }
    if (state_ == State::Comparing) {
        if (SameAsOld(data, n)) {
            produced_ += n;
            return true;
        }
        if (!StartWriting()) return false;
    } else if (!file_.IsCreated() && !StartWriting()) {
        return false;
    }
    if (state_ == State::Differs) {
        produced_ += n;
        return true;
    }
    if (!file_.Write(data, n)) return Fail(file_.ErrorText());
    produced_ += n;
    return true;
}

bool TargetOutput::SameAsOld(const void* data, std::size_t n) {
    if (produced_ + n > old_.size) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (oldInMemory_) return std::memcmp(oldBytes_.data() + produced_, bytes, n) == 0;
    if (!oldFileOpened_) {
        oldFileOpened_ = true;
        // Another file than the one looked at is never taken as equal.
        if (!oldFile_.Open(target_) || oldFile_.Facts().identity != old_.identity) oldFile_.Close();
        piece_.resize(kComparePiece);
    }
    if (!oldFile_.IsOpen()) return false;
    for (std::size_t done = 0; done < n;) {
        const std::size_t want = std::min(n - done, piece_.size());
        std::size_t got = 0;
        if (!oldFile_.ReadAt(produced_ + done, piece_.data(), want, got) || got != want ||
            std::memcmp(piece_.data(), bytes + done, want) != 0) {
            return false;
        }
        done += want;
    }
    return true;
}

bool TargetOutput::StartWriting() {
    if (differing_ == Differing::OnlyCompared) {
        state_ = State::Differs;
        oldFile_.Close();
        return true;
    }
    state_ = State::Writing;
    if (beforeCreate_) {
        if (IoStatus ready = beforeCreate_(); !ready) return Fail(ready.why);
    }
    if (IoStatus created = file_.Create(target_); !created) return Fail(created.why);
    // The bytes so far equal the old ones: they come from there.
    if (oldInMemory_) {
        if (produced_ > 0 && !file_.Write(oldBytes_.data(), static_cast<std::size_t>(produced_))) {
            return Fail(file_.ErrorText());
        }
    } else {
        for (std::uint64_t done = 0; done < produced_;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(produced_ - done, piece_.size()));
            std::size_t got = 0;
            if (IoStatus read = oldFile_.ReadAt(done, piece_.data(), want, got); !read || got != want) {
                return Fail(read ? Phrase(MessageId::FileChangedWhileConverted) : read.why);
            }
            if (!file_.Write(piece_.data(), want)) return Fail(file_.ErrorText());
            done += want;
        }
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
    if (state_ == State::Comparing && produced_ == old_.size) {
        unchanged_ = true;
        oldFile_.Close();
        return IoStatus::Success(PathDisplayText(target_));
    }
    // Empty, or shorter than the old.
    if (state_ != State::Failed && state_ != State::Differs && !file_.IsCreated()) StartWriting();
    if (state_ == State::Failed)
        return IoStatus::Failure(IoError::WriteFailed, PathDisplayText(target_), produced_, error_);
    return IoStatus::Success(PathDisplayText(target_));
}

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
