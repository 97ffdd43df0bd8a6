#pragma once
// A front end for the conversion run that records what the run shows, with hooks for what a
// user could do during the run's message processing.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/run_host.h"

namespace morvane::testing {

class RecordingHost : public RunHost {
public:
    std::vector<std::filesystem::path> entries;
    std::vector<std::filesystem::path> subfolders;  // by index; none past its end
    std::vector<std::string> events;  // "show", "clear", "line <path>", "hide", "status <text>", "pause", "messages"
    std::filesystem::path desktop, documents;
    std::function<bool(int sample)> abortKey = [](int) { return false; };  // sample counts from 1
    std::function<void()> onMessages = [] {};
    std::function<void(const std::string&)> onStatus = [](const std::string&) {};

    std::size_t EntryCount() const override { return entries.size(); }
    std::filesystem::path Entry(std::size_t index) const override {
        if (index >= entries.size()) throw std::logic_error("read past the end of the list");
        return entries[index];
    }
    std::filesystem::path EntrySubfolder(std::size_t index) const override {
        return index < subfolders.size() ? subfolders[index] : std::filesystem::path();
    }
    void ShowStatus(const std::string& text) override {
        events.push_back("status " + text);
        onStatus(text);
    }
    void ShowProgress() override { events.emplace_back("show"); }
    void ClearProgress() override { events.emplace_back("clear"); }
    void AddProgressLine(const std::filesystem::path& entry) override { events.push_back("line " + entry.string()); }
    void HideProgress() override { events.emplace_back("hide"); }
    void PauseBeforeFile() override { events.emplace_back("pause"); }
    void ProcessMessages() override {
        events.emplace_back("messages");
        onMessages();
    }
    bool AbortKeyDown() override { return abortKey(++samples); }
    std::filesystem::path DesktopFolder() override { return desktop; }
    std::filesystem::path DocumentsFolder() override { return documents; }

    // Only the status texts, in order.
    std::vector<std::string> Statuses() const {
        std::vector<std::string> texts;
        for (const auto& e : events) {
            if (e.rfind("status ", 0) == 0) texts.push_back(e.substr(7));
        }
        return texts;
    }

    int samples = 0;
};

}  // namespace morvane::testing
