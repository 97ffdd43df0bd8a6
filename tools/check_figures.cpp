// morvane-check-figures [--keep] [--work DIR] PATH...: converts every .jws and .jwk file under
// the given folders (subfolders included) or given as files, with the conversion morvane-cli
// runs, into a folder of its own, and says for each file whether the result differs from its
// source in anything but what the conversion is for:
//   .jws  the result must be the source's bytes but for the curve attributes (all 1) and the
//         block definitions no insertion reaches (left out, the rest renumbered); it must read
//         back as the source stamped (nothing normalised), and a second conversion must give
//         the same bytes;
//   .jwk  it must translate, be written at version 420, read back completely with every
//         attribute header at curve attribute 1 and nothing after its last block definition,
//         and converting the result again must change nothing.
// Nothing is written into the source folders: results go to a new folder under --work (the
// system's temporary folder by default), removed at the end unless --keep is given.
// Exit status: 0 every file passed, 1 some file differed, failed or none was found, 2 usage.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "common/byte_source.h"
#include "common/file_bytes.h"
#include "figures/conversion_difference.h"
#include "figures/figure_difference.h"
#include "figures/figure_file_layout.h"
#include "figures/round_trip_expectation.h"
#include "jwk/jwk_figure.h"
#include "jwk/jwk_translator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "platform/platform.h"
#include "run/jwk_route.h"
#include "run/jws_route.h"
#include "run/result_sink.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

// The run's own road from a source's bytes to its result (ProduceJwsResult, ProduceJwkResult),
// the result written to a plain file in the checker's scratch folder.
template <class Produce>
FigureStep ConvertFile(const fs::path& source, const fs::path& target, Produce produce) {
    std::vector<std::uint8_t> bytes;
    if (const IoStatus read = ReadFileBytes(source, bytes); !read) return {FileOutcome::Failed, read.Describe()};
    MemoryResult sink;
    FigureStep step = produce(bytes, platform::PathToStoredText(source), sink);
    if (step.outcome != FileOutcome::Converted) return step;
    const std::vector<std::uint8_t>& result = sink.Bytes();
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result.data()), static_cast<std::streamsize>(result.size()));
    out.close();
    if (!out) return {FileOutcome::Failed, "cannot write " + platform::PathToStoredText(target)};
    return step;
}

FigureStep ConvertJwsFile(const fs::path& source, const fs::path& target, JwsFigure& jws) {
    return ConvertFile(source, target,
                       [&](std::span<const std::uint8_t> bytes, const std::string& name, ResultSink& sink) {
                           MemorySource held(bytes);
                           return ProduceJwsResult(held, name, jws, sink);
                       });
}

FigureStep ConvertJwkFile(const fs::path& source, const fs::path& target, JwkFigure& jwk, JwkTranslator& translator,
                          JwsFigure& jws) {
    return ConvertFile(source, target,
                       [&](std::span<const std::uint8_t> bytes, const std::string& name, ResultSink& sink) {
                           return ProduceJwkResult(bytes, name, jwk, translator, jws, sink);
                       });
}

enum class Verdict { Passed, Differs, Failed, Skipped };

struct Check {
    Verdict verdict = Verdict::Passed;
    std::string detail;  // what was checked, or what went wrong
};

std::string Shown(const fs::path& path) { return platform::PathToStoredText(path); }

void Say(std::FILE* stream, const std::string& text) { platform::WriteText(stream, text + "\n"); }

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFigureName(const fs::path& path) {
    const std::string extension = Lower(path.extension().string());
    return extension == ".jws" || extension == ".jwk";
}

// path lies in folder or is folder.
bool IsWithin(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    const fs::path f = fs::weakly_canonical(folder, ec);
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // the trailing separator of a folder
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

std::string Entities(std::size_t n) { return std::to_string(n) + (n == 1 ? " entity" : " entities"); }

std::string FirstByteDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "first at byte " + std::to_string(at.first - a.begin()) + " (sizes " + std::to_string(a.size()) + " and " +
           std::to_string(b.size()) + ")";
}

class Checker {
public:
    explicit Checker(fs::path work) : work_(std::move(work)) {}

    // Results are named by the file's place in the list and its own name, as paths (a Japanese
    // name has no narrow form on Windows).
    Check CheckFile(const fs::path& source) {
        ++serial_;
        const fs::path prefix = work_ / (std::to_string(serial_) + "-");
        const auto named = [&](const fs::path& name) { return fs::path(prefix) += name; };
        if (Lower(source.extension().string()) == ".jwk") {
            return CheckJwk(source, named(source.stem()) += ".JWS", named("again.JWS"));
        }
        return CheckJws(source, named(source.filename()), named("again.jws"));
    }

private:
    static Check Outcome(const FigureStep& step) {
        if (step.outcome == FileOutcome::NotAFigureFile) return {Verdict::Skipped, Text(Language::English, step.why)};
        return {Verdict::Failed, Text(Language::English, step.why)};
    }

    // A second conversion of a result must give its bytes again.
    Check ConvertedAgain(const fs::path& result, const std::vector<std::uint8_t>& bytes, const fs::path& again) {
        const FigureStep step = ConvertJwsFile(result, again, jws_);
        jws_.Clear();
        if (step.outcome != FileOutcome::Converted)
            return {Verdict::Failed, "the result does not convert: " + Text(Language::English, step.why)};
        std::vector<std::uint8_t> second;
        if (!ReadFileBytes(again, second)) return {Verdict::Failed, "cannot read the second result back"};
        if (second != bytes)
            return {Verdict::Differs, "a second conversion changes the result, " + FirstByteDifference(bytes, second)};
        return {};
    }

    Check CheckJws(const fs::path& source, const fs::path& target, const fs::path& again) {
        const FigureStep step = ConvertJwsFile(source, target, jws_);
        jws_.Clear();
        if (step.outcome != FileOutcome::Converted) return Outcome(step);
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
        if (!ReadFileBytes(source, before) || !ReadFileBytes(target, after)) {
            return {Verdict::Failed, "cannot read the source or its result"};
        }
        if (std::string difference = ConversionDifference(before, after); !difference.empty()) {
            return {Verdict::Differs, difference};
        }
        JwsFigure expected;
        JwsFigure back;
        {
            JwsFigure doc;
            if (!doc.LoadFromBytes(before) || !back.LoadFromBytes(after)) {
                return {Verdict::Failed, "the source or its result does not read back"};
            }
            StampCurveAttribute(doc);
            ExpectConversion(doc, expected);
        }
        if (std::string difference = FigureDifference(expected, back); !difference.empty()) {
            return {Verdict::Differs, "read back: " + difference};
        }
        if (Check second = ConvertedAgain(target, after, again); second.verdict != Verdict::Passed) return second;
        std::string detail = "version " + std::to_string(back.version) + ", " + Entities(back.ElementCount());
        if (const std::size_t definitions = WalkFigureFile(before).definitions.size(); definitions > 0) {
            detail += ", " + std::to_string(back.blockDefs.size()) + " of " + std::to_string(definitions) +
                      " block definitions written";
        }
        return {Verdict::Passed, detail};
    }

    Check CheckJwk(const fs::path& source, const fs::path& target, const fs::path& again) {
        const FigureStep step = ConvertJwkFile(source, target, jwk_, translator_, jws_);
        if (step.outcome != FileOutcome::Converted) {
            jws_.Clear();
            return Outcome(step);
        }
        JwsFigure expected;
        ExpectRoundTrip(jws_, expected);
        jws_.Clear();
        std::vector<std::uint8_t> bytes;
        if (!ReadFileBytes(target, bytes)) return {Verdict::Failed, "cannot read the result"};
        JwsFigure back;
        if (const IoStatus read = back.LoadFromBytes(bytes); !read) {
            return {Verdict::Differs, "the result does not read back: " + read.Describe()};
        }
        if (back.version != 420) return {Verdict::Differs, "written at version " + std::to_string(back.version)};
        if (std::string place = UnstampedPlace(bytes); !place.empty()) return {Verdict::Differs, place};
        if (const FileLayout layout = WalkFigureFile(bytes); layout.tail != bytes.size()) {
            return {Verdict::Differs,
                    std::to_string(bytes.size() - layout.tail) + " bytes follow the last block definition"};
        }
        if (std::string difference = FigureDifference(expected, back); !difference.empty()) {
            return {Verdict::Differs, "read back: " + difference};
        }
        if (Check second = ConvertedAgain(target, bytes, again); second.verdict != Verdict::Passed) return second;
        return {Verdict::Passed, "translated to version 420, " + Entities(back.ElementCount()) + ", read back stamped"};
    }

    fs::path work_;
    std::size_t serial_ = 0;
    JwsFigure jws_;
    JwkFigure jwk_;
    JwkTranslator translator_;
};

// A new folder under parent; empty on failure.
fs::path NewWorkFolder(const fs::path& parent) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path folder = parent / ("morvane-check-" + std::to_string(random()));
        std::error_code ec;
        if (fs::create_directory(folder, ec)) return folder;
        if (ec) return {};
    }
    return {};
}

// The figure files of the paths, each once, in path order.
std::vector<fs::path> FigureFiles(const std::vector<fs::path>& paths) {
    std::vector<fs::path> files;
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            files.push_back(path);
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file(ec) && IsFigureName(it->path())) files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

int Usage(const std::string& why) {
    Say(stderr, "morvane-check-figures: " + why + "\nusage: morvane-check-figures [--keep] [--work DIR] PATH...");
    return 2;
}

// args: the program's arguments after its name, as stored texts.
int Run(const std::vector<std::string>& args) {
    bool keep = false;
    std::error_code ec;
    fs::path parent = fs::temp_directory_path(ec);
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keep") {
            keep = true;
        } else if (args[i] == "--work" && i + 1 < args.size()) {
            parent = platform::StoredTextToPath(args[++i]);
        } else if (args[i].starts_with("-")) {
            return Usage("unknown option " + args[i]);
        } else {
            paths.push_back(platform::StoredTextToPath(args[i]));
        }
    }
    if (paths.empty()) return Usage("no folder or file given");
    for (const fs::path& path : paths) {
        if (!fs::exists(path, ec)) return Usage(Shown(path) + " does not exist");
        if (fs::is_directory(path, ec) && IsWithin(parent, path)) {
            return Usage("the work folder would lie inside " + Shown(path) +
                         ", which must not be written into; name another with --work DIR");
        }
    }
    if (!fs::is_directory(parent, ec)) return Usage("no folder " + Shown(parent) + " for the results");
    const fs::path work = NewWorkFolder(parent);
    if (work.empty()) return Usage("cannot make a folder for the results in " + Shown(parent));

    const std::vector<fs::path> files = FigureFiles(paths);
    Checker checker(work);
    std::size_t counts[4] = {};
    for (const fs::path& file : files) {
        const Check check = checker.CheckFile(file);
        static const std::string kWords[] = {"ok      ", "DIFFERS ", "FAILED  ", "skipped "};
        ++counts[static_cast<int>(check.verdict)];
        Say(stdout, kWords[static_cast<int>(check.verdict)] + Shown(file) + ": " + check.detail);
    }
    Say(stdout, std::to_string(files.size()) + " files: " + std::to_string(counts[0]) + " ok, " +
                    std::to_string(counts[1]) + " differ, " + std::to_string(counts[2]) + " failed, " +
                    std::to_string(counts[3]) + " skipped (not figure files)");
    if (keep) {
        Say(stdout, "results kept in " + Shown(work));
    } else {
        fs::remove_all(work, ec);
    }
    if (files.empty()) {
        Say(stderr, "morvane-check-figures: no .jws or .jwk files found");
        return 1;
    }
    return counts[1] + counts[2] == 0 ? 0 : 1;
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args = morvane::platform::CommandLineArguments(argc, argv);
        if (!args.empty()) args.erase(args.begin());
        return morvane::Run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvane-check-figures: %s\n", e.what());
        return 1;
    }
}
