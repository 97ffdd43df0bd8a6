#pragma once
// A MainWindowLogic on a fake window, with its executable, settings file and folders in a
// scratch folder. The fake's close path is the toolkit's: the close request, then the close.
// Previews are held until a test makes them (HeldPreviews), on the test's own thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_window_controls.h"
#include "run/settings_file.h"
#include "support/figure_fixture.h"
#include "support/scratch_folder.h"
#include "window/main_window_logic.h"

namespace morvane::testing {

// The preview requests of a logic, kept for the test to make when it chooses, in any order. The
// requests outlive the maker (and so the logic), as a preview under way outlives a window.
class HeldPreviews final : public PreviewMaker {
public:
    struct Requests {
        std::vector<std::filesystem::path> files;
        std::vector<Done> done;
        int stops = 0;  // StopAndWait calls

        // Makes the preview of request i now and hands it over, as the maker's thread would.
        void Make(std::size_t i) { done.at(i)(MakeFigurePreview(files.at(i))); }
    };

    explicit HeldPreviews(std::shared_ptr<Requests> requests) : requests_(std::move(requests)) {}
    void Request(std::filesystem::path file, Done done) override {
        requests_->files.push_back(std::move(file));
        requests_->done.push_back(std::move(done));
    }
    void StopAndWait() override { ++requests_->stops; }

private:
    std::shared_ptr<Requests> requests_;
};

class WindowLogicTest : public ::testing::Test {
protected:
    WindowLogicTest() {
        std::filesystem::create_directories(scratch / "bin");
        outFolder = MakeFolder(scratch / "out") + "/";
        Restart();
    }

    // A new window on the same executable and settings file, as the next start of the program; its
    // texts in the language (Japanese unless a test asks for another).
    void Restart(Language language = Language::Japanese) {
        logic.reset();
        window = std::make_unique<FakeWindowControls>();
        previews = std::make_shared<HeldPreviews::Requests>();
        logic = std::make_unique<MainWindowLogic>(*window, scratch / "bin" / "morvane", SettingsFile(),
                                                  std::make_unique<HeldPreviews>(previews), language);
        window->onClose = [this] {
            if (!logic->OnCloseRequested()) return;
            logic->OnClose();
            closed = true;
        };
        closed = false;
    }

    std::filesystem::path SettingsFile() const { return scratch / "bin" / "morvane.dat"; }

    // Saved settings that send every result to outFolder, as a last use of the window left them.
    void SaveTypedDestination() {
        Settings settings;
        settings.destination = Destination::TypedFolder;
        settings.typedFolder = outFolder;
        ASSERT_TRUE(SaveSettings(SettingsFile(), settings));
    }

    // The window started without arguments, the destination set to outFolder.
    void StartWithTypedDestination() {
        logic->Start({});
        window->checked = Destination::TypedFolder;
        window->folderText = outFolder;
    }

    // What "変換(&R)" asks; answered "いいえ(&N)", so nothing runs.
    std::string QuestionOnConvert() {
        std::string question;
        window->answerYesNo = [&question](const std::string&, const std::string& asked) {
            question = asked;
            return false;
        };
        logic->OnConvert();
        window->answerYesNo = [](const std::string&, const std::string&) { return true; };
        return question;
    }

    std::string Figure(const std::string& name) const { return WriteFigure(scratch / "in" / name); }
    std::string Text(const std::string& name, const std::string& text = "x") const {
        return WriteTextFile(scratch / "in" / name, text);
    }
    std::string Scratch(const std::string& name) const { return (scratch / name).string(); }

    ScratchFolder scratch;
    std::string outFolder;
    std::unique_ptr<FakeWindowControls> window;
    std::unique_ptr<MainWindowLogic> logic;
    std::shared_ptr<HeldPreviews::Requests> previews;
    bool closed = false;
};

}  // namespace morvane::testing
