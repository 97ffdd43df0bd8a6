#pragma once
// What a figure must look like after it has been written and read back: an account of every
// change the writer makes, kept apart from the writer so that the two can check each other.
//   - the version is adjusted (230 and below to 230, 300 to 351);
//   - attribute headers are normalised for their kind (pen style and colour mapped below 420,
//     out-of-range values replaced, layer, group and pen width bounded), with the writer's
//     default pen style and colour at their default value 1;
//   - pen widths are lost below 351, and below 420 a dimension's auxiliary part is the reader's
//     fill-in made from the (normalised) dimension header;
//   - only the block definitions in use are written, numbered 0, 1, 2 ... in list order, and
//     every insertion refers to its definition by that number (to 0 when none has its number);
//   - every text is cleaned for writing (then stripped of control bytes again by the reader), and
//     the text of a text entity that begins "^@BM%temp%" loses the "%temp%";
//   - code parts of points without pen style 100 and colours of solids without pen colour 10 are
//     not written, so they come back as the reader's defaults;
//   - a block definition's stamp loses its top bit (the mark of a 64-bit stamp, never written);
//   - order entries of no kind (left by an interrupted read) are not written;
//   - the bytes after the block definitions are written back as read (none where there were
//     none), except across version 700, where they are left out. While they are a written image
//     section (version 700 on) that holds images, "^@BM%temp%" references name them and are kept.
// Unicode texts are cleaned the same way, code unit by code unit.
#include <cstdint>

namespace morvane {

class JwsFigure;

// The version the writer writes for a requested one.
std::int32_t WrittenVersion(std::int32_t requested);

// Fills expected (emptied first) with what reading back written's file, written at its own
// version, must give.
void ExpectRoundTrip(const JwsFigure& written, JwsFigure& expected);

// The same with the conversion's own changes only: written (stamped by the caller) with its
// unreached block definitions left out and the others renumbered, the version adjusted, the
// bytes after the definitions as above, and nothing normalised, cleaned or left out of a record.
// What a figure that Jw_cad saved must read back as: a difference from it is a change the
// conversion made beyond its purpose.
void ExpectConversion(const JwsFigure& written, JwsFigure& expected);

}  // namespace morvane
