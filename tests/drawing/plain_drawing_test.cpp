// The plain form of a drawing that crosses into the picture module: every field of every kind of
// primitive comes back as it went, and a form that does not hold together is refused.
#include "drawing/plain_drawing.h"

#include <gtest/gtest.h>

#include <limits>

namespace morvane {
namespace {

// The sample for both tests. Values differ between entries, with negative, fractional and
// largest-double coordinates among them, so a swapped or narrowed field shows in the comparison.
FigureDrawing EveryKind() {
    FigureDrawing drawing;
    // In UTF-8 the texts take 9, 0 and 3 bytes, so their ends are 9, 9 and 12; the empty one
    // repeats its predecessor's end.
    drawing.texts = {"踊り場", "", std::string("A\0B", 3)};  // bytes, not C strings
    const PenOf red{{200, 0, 0}, 2, 3};
    const PenOf own{{1, 2, 3}, 10, 0};
    drawing.primitives = {
        DrawnLine{{-1.5, 2}, {3, std::numeric_limits<double>::max()}, red},
        DrawnArc{{{4, 5}, 6, 0.5, -1, 2, 3, false}, red},
        DrawnArc{{{0, 0}, 1, 1, 0, 0, kTwoPi, true}, own},
        DrawnPoint{{7, 8}, own},
        DrawnSolid{{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, own},
        DrawnText{{9, 10}, 0.25, 2, 3, 0.5, 11, 2, red},
        DrawnText{{-9, -10}, -0.25, 1, 1, 0, 0, 0, own},
    };
    // Set by hand and smaller than the line's y reaches, so an extent worked out again from the
    // primitives would not match.
    drawing.extent = Box2{-9, -10, 11, 12, false};
    drawing.complete = false;
    return drawing;
}

TEST(PlainDrawing, EveryPrimitiveAndTextComesBackAsItWent) {
    // The empty drawing covers the form with no primitives and no texts, which must be accepted.
    for (const FigureDrawing& drawing : {EveryKind(), FigureDrawing{}}) {
        const PlainDrawing plain(drawing);
        FigureDrawing back;
        ASSERT_TRUE(DrawingFromPlain(plain.View(), back));
        EXPECT_EQ(back.primitives, drawing.primitives);
        EXPECT_EQ(back.texts, drawing.texts);
        EXPECT_EQ(back.extent, drawing.extent);
        EXPECT_EQ(back.complete, drawing.complete);
    }
}

// Each case spoils one aspect of a good form, so a refusal can come only from that change.
TEST(PlainDrawing, AFormThatDoesNotHoldTogetherIsRefused) {
    const FigureDrawing drawing = EveryKind();
    const PlainDrawing plain(drawing);
    std::vector<MorvanePlainPrimitive> primitives(plain.View().primitives,
                                                  plain.View().primitives + plain.View().primitiveCount);
    // The second end lies before the first, which would give text 1 a negative length.
    const std::size_t goingBack[] = {3, 2, 6};
    // In order, but the last end is 100 and the texts hold 12 bytes.
    const std::size_t pastTheBytes[] = {3, 3, 100};
    MorvanePlainPrimitive unknownKind = primitives[0];
    unknownKind.kind = 99;
    // Entry 5 is the first text primitive; with three texts the valid indices are 0 to 2.
    MorvanePlainPrimitive textBeyond = primitives[5];
    textBeyond.text = 3;

    struct Case {
        const char* what;
        MorvanePlainDrawing form;
    };
    std::vector<Case> cases;
    // The form is a shallow copy: its pointers lead into plain and the locals above, which must
    // outlive the loop below.
    auto with = [&](const char* what, auto change) {
        MorvanePlainDrawing form = plain.View();
        change(form);
        cases.push_back({what, form});
    };
    with("text ends that go back", [&](MorvanePlainDrawing& f) { f.textEnds = goingBack; });
    with("text ends past the bytes", [&](MorvanePlainDrawing& f) { f.textEnds = pastTheBytes; });
    with("no primitives for the count", [](MorvanePlainDrawing& f) { f.primitives = nullptr; });
    with("an unknown kind", [&](MorvanePlainDrawing& f) {
        f.primitives = &unknownKind;
        f.primitiveCount = 1;
    });
    with("a text index beyond the texts", [&](MorvanePlainDrawing& f) {
        f.primitives = &textBeyond;
        f.primitiveCount = 1;
    });
    for (const Case& c : cases) {
        // Starts filled, so the check for emptiness proves that a refusal clears what the caller
        // passed in.
        FigureDrawing back = drawing;
        EXPECT_FALSE(DrawingFromPlain(c.form, back)) << c.what;
        EXPECT_TRUE(back.primitives.empty() && back.texts.empty()) << c.what;
    }
}

}  // namespace
}  // namespace morvane
