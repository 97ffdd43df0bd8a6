#pragma once
// A window without a toolkit for driving MainWindowLogic: controls held in plain members, every
// call noted in a log, dialogs answered by scripted functions, and a hook that runs whenever the
// logic lets messages through (where a real window would deliver clicks, drops and keys).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "window/main_window_controls.h"

namespace morvane::testing {

class FakeWindowControls : public MainWindowControls {
public:
    struct Entry {
        std::string path;
        bool selected = false;
        std::string mark{};  // the last run's outcome, empty when there is none
        std::string detail{};
        bool failed = false;
    };
    struct Box {
        std::string caption;
        std::string text;
    };

    std::vector<Entry> list;
    std::optional<Destination> checked = Destination::Desktop;
    std::string folderText;
    std::string status;
    WindowBounds mainBounds{192, 107, 436, 300};
    WindowBounds progressBounds{194, 107, 416, 219};
    std::vector<std::string> progressLines;
    bool progressVisible = false;
    bool acceptsDrops = false;
    std::string listHint;
    std::vector<Box> messages;  // the message boxes shown, in order
    bool escapeHeld = false;
    bool escapePressed = false;  // a press not yet taken
    std::uint32_t ticks = 0;
    std::uint32_t ticksPerPump = 10;
    int pumpTurns = 0;
    std::optional<std::size_t> focusEntry;
    std::vector<PreviewView> previews;  // what the pane was given to show, in order

    std::vector<std::string> log;  // the calls, by name, in order
    std::vector<std::size_t> removed;

    std::function<bool(const std::string& caption, const std::string& question)> answerYesNo =
        [](const std::string&, const std::string&) { return true; };
    std::function<std::optional<AddDialogResult>(const AddDialogRequest&)> answerAdd = [](const AddDialogRequest&) {
        return std::nullopt;
    };
    std::function<std::optional<std::string>(const std::string& title, const std::string& initial)> answerFolder =
        [](const std::string&, const std::string&) { return std::nullopt; };
    std::function<void()> onClose;     // the toolkit's close path (close query, then close)
    std::function<void()> onMessages;  // messages delivered during a pump turn

    void Append(const std::string& path, bool selected = false) { list.push_back({path, selected}); }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Entry& entry : list) paths.push_back(entry.path);
        return paths;
    }
    int CountOf(const std::string& call) const { return static_cast<int>(std::count(log.begin(), log.end(), call)); }
    // Position of the first such call in the log; -1 when it never happened.
    int IndexOf(const std::string& call) const {
        const auto at = std::find(log.begin(), log.end(), call);
        return at == log.end() ? -1 : static_cast<int>(at - log.begin());
    }

    std::size_t ListCount() const override { return list.size(); }
    std::string ListItem(std::size_t index) const override { return list.at(index).path; }
    bool ListSelected(std::size_t index) const override { return list.at(index).selected; }
    void ListAppend(const std::string& path) override {
        log.emplace_back("ListAppend");
        list.push_back({path, false});
    }
    void SetListEntryOutcome(std::size_t index, const std::string& mark, const std::string& detail,
                             bool failed) override {
        Entry& entry = list.at(index);
        entry.mark = mark;
        entry.detail = detail;
        entry.failed = failed;
    }
    void ClearListOutcomes() override {
        log.emplace_back("ClearListOutcomes");
        for (Entry& entry : list) entry = {entry.path, entry.selected};
    }
    void SetListHint(const std::string& text) override { listHint = text; }
    std::optional<std::size_t> ListFocusEntry() const override {
        return focusEntry && *focusEntry < list.size() ? focusEntry : std::nullopt;
    }
    void ShowPreview(const PreviewView& view) override { previews.push_back(view); }
    void PostToWindowThread(std::function<void()> task) override {
        {
            const std::lock_guard lock(postedMutex_);
            posted_.push_back(std::move(task));
        }
        postedChanged_.notify_all();
    }

    // The pane's view as shown last.
    const PreviewView& Preview() const { return previews.back(); }
    // Selects the entry alone and gives it the focus, as a click does.
    void Click(std::size_t index) {
        for (Entry& entry : list) entry.selected = false;
        list.at(index).selected = true;
        focusEntry = index;
    }
    // Runs the tasks posted to the window's thread so far, in order, as the event loop would;
    // returns how many ran.
    std::size_t RunPosted() {
        std::vector<std::function<void()>> tasks;
        {
            const std::lock_guard lock(postedMutex_);
            tasks.swap(posted_);
        }
        for (const auto& task : tasks) task();
        return tasks.size();
    }
    // Waits until a task is posted (from another thread), at most the time given.
    bool WaitForPosted(std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        std::unique_lock lock(postedMutex_);
        return postedChanged_.wait_for(lock, patience, [this] { return !posted_.empty(); });
    }
    void ListRemove(std::size_t index) override {
        removed.push_back(index);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void ListClear() override {
        log.emplace_back("ListClear");
        list.clear();
    }
    std::optional<Destination> CheckedDestination() const override { return checked; }
    void CheckDestination(std::optional<Destination> choice) override { checked = choice; }
    std::string FolderText() const override { return folderText; }
    void SetFolderText(const std::string& text) override { folderText = text; }
    void SetStatusText(const std::string& text) override {
        log.emplace_back("SetStatusText");
        status = text;
    }
    std::string StatusText() const override { return status; }
    void FocusAddButton() override { log.emplace_back("FocusAddButton"); }
    WindowBounds MainWindowBounds() const override { return mainBounds; }
    void MoveMainWindow(std::int32_t left, std::int32_t top) override {
        log.emplace_back("MoveMainWindow");
        mainBounds.left = left;
        mainBounds.top = top;
    }
    WindowBounds ProgressWindowBounds() const override { return progressBounds; }
    void SetProgressWindowBounds(const WindowBounds& bounds) override { progressBounds = bounds; }
    void ShowProgressWindow() override {
        log.emplace_back("ShowProgressWindow");
        progressVisible = true;
    }
    void ClearProgressList() override { progressLines.clear(); }
    void AddProgressLine(const std::string& path) override { progressLines.push_back(path); }
    void HideProgressWindow() override {
        log.emplace_back("HideProgressWindow");
        progressVisible = false;
    }
    bool AskYesNo(const std::string& caption, const std::string& question) override {
        log.emplace_back("AskYesNo");
        return answerYesNo(caption, question);
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
        log.emplace_back("ShowMessage");
        messages.push_back({caption, text});
    }
    std::optional<AddDialogResult> ChooseFilesToAdd(const AddDialogRequest& request) override {
        log.emplace_back("ChooseFilesToAdd");
        return answerAdd(request);
    }
    std::optional<std::string> ChooseFolder(const std::string& title, const std::string& initial) override {
        log.emplace_back("ChooseFolder");
        return answerFolder(title, initial);
    }
    void AcceptDroppedFiles(bool accept) override {
        log.emplace_back("AcceptDroppedFiles");
        acceptsDrops = accept;
    }
    void RequestClose() override {
        log.emplace_back("RequestClose");
        if (onClose) onClose();
    }
    void ProcessMessages() override { Pump(); }
    void ProcessMessagesWhileWaiting() override { Pump(); }
    std::uint32_t TickCount() const override { return ticks; }
    bool TakeEscapePress() override {
        const bool pressed = escapeHeld || escapePressed;
        escapePressed = false;
        return pressed;
    }

private:
    void Pump() {
        ++pumpTurns;
        ticks += ticksPerPump;
        RunPosted();
        if (onMessages) onMessages();
    }

    std::mutex postedMutex_;
    std::condition_variable postedChanged_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace morvane::testing
