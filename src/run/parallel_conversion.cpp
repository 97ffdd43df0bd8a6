// ConversionRun::ConvertInParallel: the run over its list with several files under way at once.
//
// Worker threads take the entries in list order and probe them (file_conversion.h) at once, but
// decide them one at a time in list order, each on the ledger as the earlier entries left it. A
// file is decided only when its probe still holds: when nothing under way, and nothing finished
// since the probe, meets it (see Footprint), else it waits for what meets it and is probed
// again. So every decision is the one of the run in list order, and two files that meet are
// never produced at the same time. The host hears of each file on the calling thread, in list
// order, once its result is known.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "file_conversion.h"
#include "folder_names.h"
#include "run/conversion_run.h"
#include "run/status_texts.h"

namespace morvane {

namespace {

namespace fc = file_conversion;

// A name as file systems compare names: the folder it is in, known by its identity (links
// followed) or, when it cannot be looked at, by its path, and the name's key.
struct NameKey {
    bool folderKnown = false;
    platform::FileIdentity folder;
    std::filesystem::path folderPath;
    std::string name;
    std::uint64_t hash = 0;  // of the name alone: names that compare equal have equal hashes

    bool operator==(const NameKey& other) const {
        if (hash != other.hash || name != other.name) return false;
        if (folderKnown && other.folderKnown) return folder == other.folder;
        return folderPath == other.folderPath;
    }
};

// One bit of 64 for a hash: two footprints whose bits do not meet have nothing in common, so most
// pairs are told apart without comparing a name.
std::uint64_t BitOf(std::uint64_t hash) { return std::uint64_t{1} << (hash % 64); }

std::uint64_t BitOf(const platform::FileIdentity& file) {
    return BitOf(((file.index ^ (file.volume << 32)) * 0x9E3779B97F4A7C15ULL) >> 58);
}

// What one file touches: its names (source, target, backup; the last two written) and the files
// found under them, with its result once that is about to take the target's name.
struct Footprint {
    std::vector<NameKey> names;
    std::vector<platform::FileIdentity> files;
    std::uint64_t nameBits = 0;     // of every name
    std::uint64_t writtenBits = 0;  // of the names written
    std::uint64_t fileBits = 0;     // of the files

    static constexpr std::size_t kFirstWritten = 1;  // names[1], names[2]: the target and the backup

    void AddName(NameKey key) {
        nameBits |= BitOf(key.hash);
        if (names.size() >= kFirstWritten) writtenBits |= BitOf(key.hash);
        names.push_back(std::move(key));
    }
    void SetFiles(std::vector<platform::FileIdentity> found) {
        files = std::move(found);
        fileBits = 0;
        for (const platform::FileIdentity& file : files) fileBits |= BitOf(file);
    }
    bool HasFile(const platform::FileIdentity& file) const {
        return (fileBits & BitOf(file)) != 0 && std::ranges::find(files, file) != files.end();
    }

    // True when the two may not be decided on one probe and produced at the same time: either
    // writes a name the other uses, or both found one file.
    bool Meets(const Footprint& other) const {
        if ((writtenBits & other.nameBits) == 0 && (other.writtenBits & nameBits) == 0 &&
            (fileBits & other.fileBits) == 0) {
            return false;
        }
        const auto writes = [](const Footprint& writer, const Footprint& user) {
            for (std::size_t w = kFirstWritten; w < writer.names.size(); ++w) {
                for (const NameKey& name : user.names) {
                    if (writer.names[w] == name) return true;
                }
            }
            return false;
        };
        if (writes(*this, other) || writes(other, *this)) return true;
        return (fileBits & other.fileBits) != 0 &&
               std::ranges::any_of(files, [&other](const platform::FileIdentity& file) { return other.HasFile(file); });
    }
};

// The names' folders, looked at once each by each worker.
class FolderKeys {
public:
    NameKey KeyOf(const std::filesystem::path& name) {
        NameKey key;
        key.folderPath = name.parent_path().lexically_normal();
        key.name = platform::NameKey(name.filename());
        key.hash = std::hash<std::string>{}(key.name);
        auto found = folders_.find(key.folderPath);
        if (found == folders_.end()) {
            platform::FileFacts facts;
            const std::filesystem::path folder = key.folderPath.empty() ? std::filesystem::path(".") : key.folderPath;
            std::optional<platform::FileIdentity> identity;
            if (platform::InspectFollowingLinks(folder, facts) && facts.kind == platform::FileKind::Folder) {
                identity = facts.identity;
            }
            found = folders_.emplace(key.folderPath, identity).first;
        }
        key.folderKnown = found->second.has_value();
        if (key.folderKnown) key.folder = *found->second;
        return key;
    }

private:
    std::map<std::filesystem::path, std::optional<platform::FileIdentity>> folders_;
};

// Where an entry is: taken by a worker, probed (waiting for its turn), decided and to be
// produced, to be probed again (what it met has changed since), waiting for files under way it
// meets, or done.
enum class Stage { Taken, Probed, Producing, ProbeAgain, Blocked, Done };

class Worker;

struct Slot {
    FileResult result;
    std::filesystem::path subfolder;  // the host's, for the result
    TargetFolder folder;              // where the result goes
    bool figure = false;              // a figure file by its name
    bool nameMissing = false;         // not a figure file by its name, and nothing had the name
    Footprint footprint;
    fc::FileProbe* probe = nullptr;  // the worker's, while the entry is under way
    bool probedBefore = false;       // then every name is looked at: the folders' names may be older
    std::size_t seen = 0;            // files finished when the probe began
    fc::Decision decision;
    std::vector<std::size_t> blockers;
    std::atomic<Stage> stage{Stage::Taken};  // changed with the mutex held, watched without it
    Worker* owner = nullptr;
    // The result's own file, set before it takes the target's name.
    std::atomic<bool> resultKnown{false};
    platform::FileIdentity resultFile;
};

}  // namespace

// The state the workers and the calling thread share, guarded by mutex (the ledger by a mutex of
// its own). Whichever thread holds it decides every entry whose turn has come and whose probe is
// there, so that the decisions in list order never wait for a thread to wake.
struct ParallelSchedule {
    explicit ParallelSchedule(std::size_t entries) : slots(entries) {}

    std::mutex mutex;
    std::vector<Slot> slots;
    std::atomic<std::size_t> next{0};   // the next entry to take
    std::atomic<bool> stop{false};      // take no more entries
    std::size_t turn = 0;               // the next entry to decide
    bool deciding = false;              // a thread decides entries in turn
    std::mutex ledgerMutex;             // taken without the mutex
    std::size_t reported = 0;           // the next result the calling thread reports
    std::size_t done = 0;               // entries done
    std::condition_variable allDone;    // for the calling thread
    std::vector<std::size_t> underWay;  // decided, being produced
    // Of the names of the entries under way, all and those written: read without the mutex.
    std::atomic<std::uint64_t> underWayNameBits{0};
    std::atomic<std::uint64_t> underWayWrittenBits{0};
    std::vector<std::size_t> finishedLog;  // produced, in the order they finished
    std::atomic<std::size_t> finished{0};  // finishedLog's length, read without the mutex
    std::vector<Worker*> toWake;           // asleep, with an entry that moved on: woken once the mutex is let go
    fc::FolderNameBook folderNames;        // what the target folders held before the run wrote there
    std::unordered_set<std::uint64_t> writtenNames;  // name hashes of the targets and backups decided so far
};

namespace {

class ParallelHooks final : public fc::ProduceHooks {
public:
    ParallelHooks(ConversionRun& run, Slot& slot) : run_(run), slot_(slot) {}
    void BeforeCreate(const platform::Folder& folder) override { run_.ClearAbandonedTemporaries(folder); }
    void BeforeReplace(const platform::FileIdentity& result) override {
        slot_.resultFile = result;
        slot_.resultKnown.store(true, std::memory_order_release);
    }

private:
    ConversionRun& run_;
    Slot& slot_;
};

// Whether an entry under way, or produced, meets the footprint of one to be decided.
bool MeetsProduced(const ParallelSchedule& schedule, std::size_t other, const Footprint& footprint) {
    const Slot& slot = schedule.slots[other];
    if (slot.footprint.Meets(footprint)) return true;
    if (!slot.resultKnown.load(std::memory_order_acquire)) return false;
    return footprint.HasFile(slot.resultFile);
}

// With the mutex held: the entries under way that meet the footprint.
std::vector<std::size_t> UnderWayMeeting(const ParallelSchedule& schedule, const Footprint& footprint) {
    std::vector<std::size_t> meeting;
    for (const std::size_t other : schedule.underWay) {
        if (MeetsProduced(schedule, other, footprint)) meeting.push_back(other);
    }
    return meeting;
}

void Move(Slot& slot, Stage stage);
void NoteUnderWay(ParallelSchedule& schedule);
void MarkDone(ParallelSchedule& schedule, Slot& slot);
void HoldBack(Slot& slot, std::vector<std::size_t> blockers);
void DecideInTurn(std::unique_lock<std::mutex>& lock, ParallelSchedule& schedule, RunLedger& ledger);

// Lets the processor's other thread on the core run while this one waits a moment.
inline void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Takes entries in list order and keeps a few of its own under way at once: while one waits for
// its turn to be decided, the next is probed, so that a worker waits only when all of its
// entries wait. Each entry under way has a probe of its own (its open source, its first piece);
// the documents are the worker's, for the one entry it produces at a time.
class Worker {
public:
    static constexpr std::size_t kUnderWay = 3;

    Worker(ConversionRun& run, ParallelSchedule& schedule, RunLedger& ledger, fc::Workspace& work,
           const ResolvedDestination& destination, RunMode mode)
        : run_(run), schedule_(schedule), ledger_(ledger), work_(work), destination_(destination), mode_(mode) {
        for (auto& probe : probes_) probe = std::make_unique<fc::FileProbe>();
    }

    void Run() {
        for (;;) {
            if (const std::optional<std::size_t> decided = NextMoved()) {
                Advance(*decided);
            } else if (mine_.size() < kUnderWay && Take()) {
            } else if (!mine_.empty()) {
                if (SpinUntilMoved()) continue;
                std::unique_lock lock(schedule_.mutex);
                asleep_ = true;
                // Each wake takes the worker off the list to wake: it may be woken for an entry
                // held back, and must be woken again when that one moves on.
                moved_.wait(lock, [this] {
                    waking_ = false;
                    return AnyMoved();
                });
                asleep_ = false;
            } else {
                return;
            }
        }
    }

    // With the schedule's mutex held: one of this worker's entries moved on.
    void Moved() {
        if (asleep_ && !waking_) {
            waking_ = true;
            schedule_.toWake.push_back(this);
        }
    }
    // Without the mutex, after Moved.
    void Wake() { moved_.notify_one(); }

    // The entry is for its worker to take further.
    static bool HasMoved(const Slot& slot) {
        const Stage stage = slot.stage.load(std::memory_order_acquire);
        return stage == Stage::Producing || stage == Stage::Done || stage == Stage::ProbeAgain;
    }

private:
    bool AnyMoved() const {
        return std::any_of(mine_.begin(), mine_.end(),
                           [this](std::size_t index) { return HasMoved(schedule_.slots[index]); });
    }
    std::optional<std::size_t> NextMoved() const {
        for (const std::size_t index : mine_) {
            if (HasMoved(schedule_.slots[index])) return index;
        }
        return std::nullopt;
    }
    // A decision usually comes within microseconds, sooner than a thread put to sleep wakes.
    bool SpinUntilMoved() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
        for (;;) {
            for (int look = 0; look < 64; ++look) {
                if (AnyMoved()) return true;
                CpuPause();
            }
            if (std::chrono::steady_clock::now() >= until) return false;
        }
    }

    // A new entry, probed and left to its turn; false when there is none.
    bool Take() {
        if (schedule_.stop.load()) return false;
        const std::size_t index = schedule_.next.fetch_add(1);
        if (index >= schedule_.slots.size()) return false;
        Slot& slot = schedule_.slots[index];
        slot.owner = this;
        mine_.push_back(index);
        FileResult& result = slot.result;
        try {
            slot.figure = FigureKindOf(result.entry) != FigureKind::None;
            if (!slot.figure) {
                fc::JudgeOtherName(result);
                slot.nameMissing = result.outcome == FileOutcome::Failed;
                Post(slot);
                return true;
            }
            slot.folder = destination_.FolderFor(result.entry, slot.subfolder);
            slot.footprint.AddName(folders_.KeyOf(result.entry));
            if (mode_ != RunMode::Check) {  // a check has no target
                result.target = TargetPathFor(slot.folder.base / slot.folder.subfolder, result.entry);
                slot.footprint.AddName(folders_.KeyOf(result.target));
                slot.footprint.AddName(folders_.KeyOf(BackupPathFor(result.target)));
            }
            slot.probe = FreeProbe();
            ProbeAndPost(slot);
        } catch (const std::exception& error) {
            Fail(slot, Phrase(MessageId::UnexpectedErrorBecause, {std::string(error.what())}));
        } catch (...) {
            Fail(slot, MessageId::UnexpectedError);
        }
        return true;
    }

    fc::FileProbe* FreeProbe() {
        for (auto& probe : probes_) {
            if (std::none_of(mine_.begin(), mine_.end(),
                             [&](std::size_t index) { return schedule_.slots[index].probe == probe.get(); })) {
                return probe.get();
            }
        }
        return nullptr;  // never: a worker has a probe for each entry it keeps under way
    }

    // Whether a file under way meets the entry: it may be replacing the entry's source, so the
    // entry waits for it, its source not opened (Windows cannot replace a file held open).
    bool HeldBackUnopened(Slot& slot) {
        const Footprint& footprint = slot.footprint;
        if (footprint.files.empty() &&
            (footprint.writtenBits & schedule_.underWayNameBits.load(std::memory_order_acquire)) == 0 &&
            (footprint.nameBits & schedule_.underWayWrittenBits.load(std::memory_order_acquire)) == 0) {
            return false;
        }
        const std::lock_guard lock(schedule_.mutex);
        std::vector<std::size_t> blockers = UnderWayMeeting(schedule_, footprint);
        if (blockers.empty()) return false;
        HoldBack(slot, std::move(blockers));
        return true;
    }

    void ProbeAndPost(Slot& slot) {
        if (HeldBackUnopened(slot)) return;
        const std::size_t seen = schedule_.finished.load(std::memory_order_acquire);
        fc::FileProbe& probe = *slot.probe;
        probe.entry = slot.result.entry;
        probe.kind = FigureKindOf(slot.result.entry);
        probe.mode = mode_;
        probe.folder = slot.folder;
        probe.target = slot.result.target;
        probe.folderNames = slot.probedBefore ? nullptr : &schedule_.folderNames;
        slot.probedBefore = true;
        fc::Probe(probe);
        std::vector<platform::FileIdentity> files;
        if (probe.opened) files.push_back(probe.source.Facts().identity);
        if (probe.old.kind != platform::FileKind::Missing) files.push_back(probe.old.identity);
        if (probe.kept.kind != platform::FileKind::Missing) files.push_back(probe.kept.identity);
        slot.footprint.SetFiles(std::move(files));
        slot.seen = seen;
        Post(slot);
    }

    void Post(Slot& slot) {
        std::unique_lock lock(schedule_.mutex);
        slot.stage.store(Stage::Probed, std::memory_order_release);
        // Probed while a file it meets was under way: its source is not held open meanwhile.
        if (slot.figure && slot.probe->opened) {
            std::vector<std::size_t> blockers = UnderWayMeeting(schedule_, slot.footprint);
            if (!blockers.empty()) HoldBack(slot, std::move(blockers));
        }
        DecideInTurn(lock, schedule_, ledger_);
        WakeAfterUnlock(lock);
    }

    // Lets the mutex go and wakes the workers whose entries moved on meanwhile: woken under it,
    // they would only wait for it again.
    void WakeAfterUnlock(std::unique_lock<std::mutex>& lock) {
        wake_.clear();
        wake_.swap(schedule_.toWake);  // the two lists' room goes round
        lock.unlock();
        for (Worker* worker : wake_) worker->Wake();
    }

    // An entry of this worker's that moved on: produced, probed again, or let go.
    void Advance(std::size_t index) {
        Slot& slot = schedule_.slots[index];
        const Stage stage = slot.stage.load(std::memory_order_acquire);
        try {
            if (stage == Stage::ProbeAgain) {
                ProbeAndPost(slot);
                return;
            }
            if (stage == Stage::Producing) Produce(slot, index);
        } catch (const std::exception& error) {
            Fail(slot, Phrase(MessageId::UnexpectedErrorBecause, {std::string(error.what())}));
        } catch (...) {
            Fail(slot, MessageId::UnexpectedError);
        }
        if (slot.probe != nullptr) slot.probe->source.Close();
        slot.probe = nullptr;
        std::erase(mine_, index);
    }

    void Produce(Slot& slot, std::size_t index) {
        ParallelHooks hooks(run_, slot);
        fc::LedgerNotes notes;
        FigureStep step;
        try {
            step = fc::Produce(*slot.probe, slot.decision, work_, slot.result, hooks, notes);
        } catch (const std::exception& error) {
            step = {FileOutcome::Failed, Phrase(MessageId::UnexpectedErrorBecause, {std::string(error.what())})};
        } catch (...) {
            step = {FileOutcome::Failed, MessageId::UnexpectedError};
        }
        work_.jws.Clear();
        work_.jwk.Clear();
        slot.probe->source.Close();  // before the next file can be decided on it
        slot.result.outcome = step.outcome;
        fc::SetReason(slot.result, std::move(step.why));
        {
            const std::lock_guard record(schedule_.ledgerMutex);
            fc::Record(notes, ledger_, slot.result);
        }
        std::unique_lock lock(schedule_.mutex);
        std::erase(schedule_.underWay, index);
        NoteUnderWay(schedule_);
        schedule_.finishedLog.push_back(index);
        schedule_.finished.store(schedule_.finishedLog.size(), std::memory_order_release);
        MarkDone(schedule_, slot);
        DecideInTurn(lock, schedule_, ledger_);
        WakeAfterUnlock(lock);
    }

    // An error the steps do not contain: the entry fails, in its turn when it was not decided.
    void Fail(Slot& slot, Phrase reason) {
        std::unique_lock lock(schedule_.mutex);
        if (slot.stage == Stage::Done) return;
        slot.result.outcome = FileOutcome::Failed;
        fc::SetReason(slot.result, std::move(reason));
        if (slot.stage == Stage::Producing) {  // decided, nothing produced
            std::erase(schedule_.underWay, static_cast<std::size_t>(&slot - schedule_.slots.data()));
            NoteUnderWay(schedule_);
            MarkDone(schedule_, slot);
        } else if (slot.stage != Stage::Probed) {  // not yet in the hands of its turn
            slot.figure = false;
            slot.stage.store(Stage::Probed, std::memory_order_release);
        }
        DecideInTurn(lock, schedule_, ledger_);
        WakeAfterUnlock(lock);
    }

    ConversionRun& run_;
    ParallelSchedule& schedule_;
    RunLedger& ledger_;
    fc::Workspace& work_;
    const ResolvedDestination& destination_;
    RunMode mode_;
    FolderKeys folders_;
    std::array<std::unique_ptr<fc::FileProbe>, kUnderWay> probes_;
    std::vector<std::size_t> mine_;  // the entries this worker took and has not let go
    bool asleep_ = false;            // with the schedule's mutex
    bool waking_ = false;            // with the schedule's mutex: on the list to wake
    std::vector<Worker*> wake_;      // the workers this one wakes
    std::condition_variable moved_;
};

// With the mutex held: the entry moves on, and its worker hears of it.
void Move(Slot& slot, Stage stage) {
    slot.stage.store(stage, std::memory_order_release);
    if (slot.owner != nullptr && Worker::HasMoved(slot)) slot.owner->Moved();
}

// With the mutex held, after the entries under way changed.
void NoteUnderWay(ParallelSchedule& schedule) {
    std::uint64_t names = 0;
    std::uint64_t written = 0;
    for (const std::size_t index : schedule.underWay) {
        names |= schedule.slots[index].footprint.nameBits;
        written |= schedule.slots[index].footprint.writtenBits;
    }
    schedule.underWayNameBits.store(names, std::memory_order_release);
    schedule.underWayWrittenBits.store(written, std::memory_order_release);
}

void MarkDone(ParallelSchedule& schedule, Slot& slot) {
    Move(slot, Stage::Done);
    if (++schedule.done == schedule.slots.size()) schedule.allDone.notify_one();
}

// With the mutex held, of a probed entry: it waits for the files under way that it meets, and
// is probed again in its turn once they are done. Its source is closed meanwhile: a file held
// open cannot be replaced on Windows, and what it found may change.
void HoldBack(Slot& slot, std::vector<std::size_t> blockers) {
    slot.probe->source.Close();
    slot.blockers = std::move(blockers);
    Move(slot, Stage::Blocked);
}

// The decisions in list order, as far as the probes are there; called with the mutex held, which
// is given up while one entry is decided on the ledger (under the ledger's own mutex), so that
// the other threads' bookkeeping never waits for a decision. One thread decides at a time; one
// that finds another deciding leaves the entries to it.
void DecideInTurn(std::unique_lock<std::mutex>& lock, ParallelSchedule& schedule, RunLedger& ledger) {
    if (schedule.deciding) return;
    schedule.deciding = true;
    while (schedule.turn < schedule.slots.size()) {
        const std::size_t index = schedule.turn;
        Slot& slot = schedule.slots[index];
        if (slot.stage == Stage::Blocked) {
            if (std::all_of(slot.blockers.begin(), slot.blockers.end(),
                            [&](std::size_t other) { return schedule.slots[other].stage == Stage::Done; })) {
                Move(slot, Stage::ProbeAgain);
            }
            break;
        }
        if (slot.stage != Stage::Probed) break;
        if (slot.figure) {
            // A source that cannot be opened may be what a file under way writes through a name
            // of its own: decided only once nothing else is under way.
            const bool meetsAll = !slot.probe->opened;
            slot.blockers.clear();
            for (const std::size_t other : schedule.underWay) {
                if (meetsAll || MeetsProduced(schedule, other, slot.footprint)) slot.blockers.push_back(other);
            }
            if (!slot.blockers.empty()) {
                HoldBack(slot, std::move(slot.blockers));
                break;
            }
            bool stale = false;
            for (std::size_t at = slot.seen; at < schedule.finishedLog.size() && !stale; ++at) {
                stale = meetsAll || MeetsProduced(schedule, schedule.finishedLog[at], slot.footprint);
            }
            // A name taken as missing from its folder's names, which an earlier entry may have
            // written since they were read, is looked at.
            stale = stale ||
                    (slot.probe->missingByNames &&
                     std::any_of(slot.footprint.names.begin() + Footprint::kFirstWritten, slot.footprint.names.end(),
                                 [&](const NameKey& name) { return schedule.writtenNames.contains(name.hash); }));
            if (stale) {
                Move(slot, Stage::ProbeAgain);
                break;
            }
            // What meets nothing under way or produced since its probe is decided on its probe;
            // what files under way record in the ledger meanwhile concerns other files.
            lock.unlock();
            {
                const std::lock_guard decide(schedule.ledgerMutex);
                try {
                    slot.decision = fc::Decide(*slot.probe, ledger, slot.result.position);
                } catch (const std::exception& error) {
                    slot.decision.settled = FigureStep{
                        FileOutcome::Failed, Phrase(MessageId::UnexpectedErrorBecause, {std::string(error.what())})};
                }
            }
            lock.lock();
            if (slot.decision.settled) {
                slot.result.outcome = slot.decision.settled->outcome;
                fc::SetReason(slot.result, slot.decision.settled->why);
                MarkDone(schedule, slot);
            } else {
                schedule.underWay.push_back(index);
                NoteUnderWay(schedule);
                for (std::size_t n = Footprint::kFirstWritten; n < slot.footprint.names.size(); ++n) {
                    schedule.writtenNames.insert(slot.footprint.names[n].hash);
                }
                Move(slot, Stage::Producing);
                // The later entries probed already that it meets let go of their sources.
                const std::size_t taken = std::min(schedule.next.load(), schedule.slots.size());
                for (std::size_t later = index + 1; later < taken; ++later) {
                    Slot& waiting = schedule.slots[later];
                    if (waiting.stage == Stage::Probed && waiting.figure && waiting.probe != nullptr &&
                        waiting.probe->opened && MeetsProduced(schedule, index, waiting.footprint)) {
                        HoldBack(waiting, {index});
                    }
                }
            }
        } else {
            // A name nothing had may be one a file under way writes (a backup, "._JWS"): judged
            // again once nothing is under way, as one file after another is.
            if (slot.nameMissing) {
                if (!schedule.underWay.empty()) break;
                fc::JudgeOtherName(slot.result);
            }
            MarkDone(schedule, slot);
        }
        ++schedule.turn;
    }
    schedule.deciding = false;
}

// Stops the workers and waits for them, however the calling thread leaves.
class Workers {
public:
    explicit Workers(ParallelSchedule& schedule) : schedule_(schedule) {}
    ~Workers() { Join(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    template <class Work>
    void Start(Work work) {
        threads_.emplace_back(std::move(work));
    }
    // The entries taken are finished first.
    void Join() {
        schedule_.stop.store(true);
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

private:
    ParallelSchedule& schedule_;
    std::vector<std::thread> threads_;
};

}  // namespace

void ConversionRun::ConvertInParallel(RunHost& host, const ResolvedDestination& destination, std::size_t jobs) {
    const std::size_t n = host.EntryCount();
    ParallelSchedule schedule(n);
    for (std::size_t i = 0; i < n; ++i) {
        schedule.slots[i].result.position = i + 1;
        schedule.slots[i].result.entry = host.Entry(i);
        schedule.slots[i].subfolder = host.EntrySubfolder(i);
    }
    if (host.AbortKeyDown()) abortRequested_ = true;
    if (abortRequested_) return;
    while (workspaces_.size() < jobs) workspaces_.push_back(std::make_unique<file_conversion::Workspace>());
    if (summary_.mode != RunMode::Check) {
        for (const Slot& slot : schedule.slots) {
            const std::filesystem::path& entry = slot.result.entry;
            if (FigureKindOf(entry) == FigureKind::None) continue;
            const TargetFolder folder = destination.FolderFor(entry, slot.subfolder);
            schedule.folderNames.Expect(TargetPathFor(folder.base / folder.subfolder, entry).parent_path(), 1);
        }
        schedule.folderNames.Settle();
    }

    // The workers outlive their threads: one may be woken just after its thread has left.
    std::vector<std::unique_ptr<Worker>> team;
    for (std::size_t w = 0; w < jobs; ++w) {
        team.push_back(std::make_unique<Worker>(*this, schedule, ledger_, *workspaces_[w], destination, summary_.mode));
    }
    Workers workers(schedule);
    for (const auto& worker : team) {
        workers.Start([worker = worker.get()] { worker->Run(); });
    }

    // The results, in list order, as they become known; a figure file by its name is shown as started.
    const auto report = [&](const FileResult& result) {
        if (FigureKindOf(result.entry) != FigureKind::None) {
            host.AddProgressLine(result.entry);
            host.FileStarting(result.position, host.EntryCount(), result.entry);
            host.ShowStatus(ConvertStatusText(result.position, host.EntryCount(), result.entry));
            host.ProcessMessages();
        }
        summary_.files.push_back(result);
        host.FileFinished(summary_.files.back());
    };
    for (;;) {
        std::unique_lock lock(schedule.mutex);
        // The results done by now, every 2 ms (and sampling the abort key then), or at once when
        // all are done: a wake for every file would cost the workers more than the report.
        schedule.allDone.wait_for(lock, std::chrono::milliseconds(2), [&] { return schedule.done == n; });
        std::vector<FileResult> ready;
        for (; schedule.reported < n && schedule.slots[schedule.reported].stage == Stage::Done; ++schedule.reported) {
            ready.push_back(schedule.slots[schedule.reported].result);
        }
        lock.unlock();
        for (const FileResult& result : ready) report(result);
        if (schedule.reported == n) break;
        if (!abortRequested_ && host.AbortKeyDown()) abortRequested_ = true;
        if (abortRequested_) break;
    }
    // Stopped: the entries taken meanwhile are finished, then reported.
    workers.Join();
    for (std::size_t i = schedule.reported; i < std::min(schedule.next.load(), n); ++i) {
        report(schedule.slots[i].result);
    }
}

}  // namespace morvane
