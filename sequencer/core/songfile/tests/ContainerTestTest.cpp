/*
 * Feeds small files to RunContainerTest and checks the kind and format it reports and, for MIDI
 * data, where it leaves the reader. Each case brings its bytes along or names a fixture to load,
 * and all run through one parameterised test.
 */
#include "SongFileTest.h"

#include "sequencer/songfile/BufReader.h"
#include "sequencer/songfile/ContainerTest.h"

namespace {

struct ContainerCase {
    const char* name;
    Bytes file; // or, when empty, the fixture of that name
    ContainerKind kind;
    uint8_t format;
    uint32_t position; // where the reader stands afterwards, for a MIDI file
};

// GoogleTest prints a failing parameter with this; without it the report would show raw bytes.
std::ostream& operator<<(std::ostream& stream, const ContainerCase& c)
{
    return stream << c.name;
}

const Bytes kSmf = HeaderChunk(1, 0, 192);

// A bare RIFF prefix is five fields of four bytes, hence position 20. The LIST case claims 255
// bytes though the file ends with its header. A RIFF size of 4 covers only JUNK, so the RMID
// behind it does not count.
const ContainerCase kCases[] = {
    { "standard file", kSmf, ContainerKind::Midi, kFormatStandard, 0 },
    { "empty-riff.hex", {}, ContainerKind::Midi, kFormatRiff, 20 },
    { "riff-odd-chunk.hex", {}, ContainerKind::Midi, kFormatRiff, 32 },
    { "riff-list-chunk.hex", {}, ContainerKind::Midi, kFormatRiff, 34 },
    { "riff midi whose chunks after RMID run past the file",
        Bytes { 'R', 'I', 'F', 'F', 20, 0, 0, 0, 'R', 'M', 'I', 'D', 'L', 'I', 'S', 'T', 0xFF, 0, 0, 0 },
        ContainerKind::NoMidiData, kFormatTesting, 0 },
    { "riff wave", Bytes { 'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0 },
        ContainerKind::NoMidiData, kFormatTesting, 0 },
    { "riff whose size ends before RMID",
        Concat({ Bytes { 'R', 'I', 'F', 'F', 4, 0, 0, 0, 'J', 'U', 'N', 'K', 0, 0, 0, 0 },
            Bytes { 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0 }, kSmf }),
        ContainerKind::NoMidiData, kFormatTesting, 0 },
    { "riff midi without a Standard MIDI File",
        Bytes {
            'R', 'I', 'F', 'F', 12, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0, 'J', 'U', 'N', 'K' },
        ContainerKind::UnknownType, kFormatTesting, 0 },
    { "text file", Bytes { 'h', 'e', 'l', 'l', 'o', '\n' }, ContainerKind::UnknownType, kFormatTesting, 0 },
    { "three bytes", Bytes { 'M', 'T', 'h' }, ContainerKind::UnknownType, kFormatTesting, 0 },
};

class ContainerTestTest : public SongFileTest, public testing::WithParamInterface<ContainerCase> { };

TEST_P(ContainerTestTest, TellsTheKind)
{
    const ContainerCase& c = GetParam();
    // Declared before the reader, so the bytes outlive it.
    const Bytes file = c.file.empty() ? FixtureBytes(c.name) : c.file;
    BufReader reader(file.data(), static_cast<uint32_t>(file.size()));
    uint8_t format = 0;
    EXPECT_EQ(RunContainerTest(reader, format), c.kind);
    EXPECT_EQ(format, c.format);
    if (c.kind == ContainerKind::Midi) {
        EXPECT_EQ(reader.Position(), c.position) << "the reader stands at MThd";
    }
}

// Cases are numbered in the test names, since their own names contain characters GoogleTest does
// not allow there.
INSTANTIATE_TEST_SUITE_P(Files, ContainerTestTest, testing::ValuesIn(kCases));

} // namespace
