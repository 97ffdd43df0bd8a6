// Timings of the JWS reader and writer and of the stamped copy on generated figures of about 1
// thousand, 10 thousand, 100 thousand and 1 million entities (mixed kinds, texts, a few block definitions), against a
// plain buffered copy of the same file's bytes. See bench/README.md.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "common/byte_writer.h"
#include "figures/figure_file.h"
#include "figures/figure_generator.h"
#include "jww/curve_attribute_stamp.h"
#include "jww/jws_figure.h"
#include "jww/jws_stamped_copy.h"
#include "platform/files.h"
#include "run/source_file.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The generated source files, made once per process in a folder of its own.
class BenchFiles {
public:
    static BenchFiles& Get() {
        static BenchFiles files;
        return files;
    }
    ~BenchFiles() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    const fs::path& Source(std::int64_t entities) {
        auto found = sources_.find(entities);
        if (found != sources_.end()) return found->second;
        FigureRecipe recipe;
        recipe.entities = entities;
        JwsFigure doc;
        GenerateFigure(recipe, doc);
        const fs::path path = dir_ / ("figure-" + std::to_string(entities) + ".jws");
        if (const morvane::IoStatus saved = SaveFigureFile(doc, path, doc.version); !saved) {
            std::fprintf(stderr, "jws_bench: cannot write %s: %s\n", path.c_str(), saved.Describe().c_str());
            std::exit(1);
        }
        return sources_.emplace(entities, path).first->second;
    }
    fs::path Target(std::int64_t entities) const { return dir_ / ("out-" + std::to_string(entities) + ".jws"); }

private:
    BenchFiles() : dir_(fs::temp_directory_path() / ("morvane-bench-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
    }
    fs::path dir_;
    std::map<std::int64_t, fs::path> sources_;
};

void Report(benchmark::State& state, std::int64_t entities, const fs::path& source) {
    const auto bytes = static_cast<std::int64_t>(fs::file_size(source));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    // Time per entity: flat from 1 thousand to 1 million when nothing grows worse than linearly.
    state.counters["per_entity"] = benchmark::Counter(
        static_cast<double>(entities), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The yardstick: the file's bytes read and written again through 64 KiB buffers.
void PlainCopy(benchmark::State& state) {
    const std::int64_t entities = state.range(0);
    BenchFiles& files = BenchFiles::Get();
    const fs::path& source = files.Source(entities);
    const fs::path target = files.Target(entities);
    std::unique_ptr<char[]> buffer(new char[64 * 1024]);
    for (auto _ : state) {
        std::FILE* in = std::fopen(source.c_str(), "rb");
        std::FILE* out = std::fopen(target.c_str(), "wb");
        if (!in || !out) {
            state.SkipWithError("cannot open the copy's files");
            break;
        }
        std::size_t n = 0;
        while ((n = std::fread(buffer.get(), 1, 64 * 1024, in)) > 0) std::fwrite(buffer.get(), 1, n, out);
        std::fclose(in);
        if (std::fclose(out) != 0) state.SkipWithError("copy failed");
    }
    Report(state, entities, source);
}

void Load(benchmark::State& state) {
    const std::int64_t entities = state.range(0);
    const fs::path& source = BenchFiles::Get().Source(entities);
    for (auto _ : state) {
        JwsFigure doc;
        if (!doc.LoadFromFile(source)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.order);
    }
    Report(state, entities, source);
}

void StampSave(benchmark::State& state) {
    const std::int64_t entities = state.range(0);
    BenchFiles& files = BenchFiles::Get();
    const fs::path& source = files.Source(entities);
    const fs::path target = files.Target(entities);
    JwsFigure doc;
    if (!doc.LoadFromFile(source)) state.SkipWithError("load failed");
    for (auto _ : state) {
        StampCurveAttribute(doc);
        if (!SaveFigureFile(doc, target, doc.version)) state.SkipWithError("save failed");
    }
    Report(state, entities, source);
}

// What the conversion run does with one file.
void LoadStampSave(benchmark::State& state) {
    const std::int64_t entities = state.range(0);
    BenchFiles& files = BenchFiles::Get();
    const fs::path& source = files.Source(entities);
    const fs::path target = files.Target(entities);
    for (auto _ : state) {
        JwsFigure doc;
        if (!doc.LoadFromFile(source)) state.SkipWithError("load failed");
        StampCurveAttribute(doc);
        if (!SaveFigureFile(doc, target, doc.version)) state.SkipWithError("save failed");
    }
    Report(state, entities, source);
}

// A plain file of the bench's own, written through the stream without a buffer of its own: the
// copy hands over whole chunks.
class FileSink final : public RestartableSink {
public:
    explicit FileSink(const fs::path& path) : path_(path) { StartOver(); }
    bool Write(const void* data, std::size_t n) override {
        out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
        return out_.good();
    }
    void StartOver() override {
        out_.close();
        out_.clear();
        out_.rdbuf()->pubsetbuf(nullptr, 0);
        out_.open(path_, std::ios::binary | std::ios::trunc);
    }
    bool Close() {
        out_.close();
        return !out_.fail();
    }

private:
    fs::path path_;
    std::ofstream out_;
};

// What the conversion run does with most files: the stamped copy of the opened source, streamed
// into a file.
void StampedCopy(benchmark::State& state) {
    const std::int64_t entities = state.range(0);
    BenchFiles& files = BenchFiles::Get();
    const fs::path& source = files.Source(entities);
    const fs::path target = files.Target(entities);
    SourceFile held;
    for (auto _ : state) {
        platform::InputFile in;
        FileSink sink(target);
        const bool copied = in.Open(source) && held.Begin(in, FigureKind::Jws).outcome == FileOutcome::Converted &&
                            WriteStampedCopy(held, sink).Copied();
        if (!sink.Close() || !copied) state.SkipWithError("the stamped copy did not apply");
    }
    Report(state, entities, source);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(PlainCopy)->Apply(Sizes);
BENCHMARK(Load)->Apply(Sizes);
BENCHMARK(StampSave)->Apply(Sizes);
BENCHMARK(LoadStampSave)->Apply(Sizes);
BENCHMARK(StampedCopy)->Apply(Sizes);

}  // namespace
}  // namespace morvane

BENCHMARK_MAIN();
