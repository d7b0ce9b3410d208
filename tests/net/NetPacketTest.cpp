// The packet record byte by byte, what a packet on the game connection may say, and the
// reassembly of the stream into packets.
#include <gtest/gtest.h>

#include <random>

#include "Cp1250.h"
#include "NetTestSupport.h"
#include "PacketReader.h"
#include "SessionPacket.h"

namespace {

// DecodePacket gets a bare pointer and no size, so b must hold a full record of 265 bytes.
TNetPacket Decode(const Bytes& b) { return DecodePacket(b.data()); }

// Copies the fixed-size record into Bytes, so that it can be compared directly with what
// PacketBytes builds.
Bytes Wire(const TNetPacket& p) {
    const TNetPacketBytes b = EncodePacket(p);
    return Bytes(b.begin(), b.end());
}

}  // namespace

// The record is the kind at 0, the text length at 1, 255 text bytes from 2, Arg1 at 257 and Arg2
// at 261, which gives 1 + 1 + 255 + 4 + 4 = 265 bytes.
TEST(NetPacket, LayoutIsLittleEndianWithEveryUnusedByteZero) {
    TNetPacket p;
    p.Kind = nkChat;
    p.Text = Utf8ToCp1250Text("Zażółć");
    p.Arg1 = 0x01020304;
    p.Arg2 = -2;
    const TNetPacketBytes b = EncodePacket(p);
    ASSERT_EQ(b.size(), 265u);
    const Bytes expected = PacketBytes(2, Utf8ToCp1250("Zażółć"), 0x01020304, -2);
    EXPECT_EQ(Bytes(b.begin(), b.end()), expected);
    // The lowest byte of Arg1 comes first: 0x01020304 is sent as 04 03 02 01.
    EXPECT_EQ(b[257], 0x04);
    EXPECT_EQ(b[260], 0x01);
    // -2 is 0xFFFFFFFE in two's complement, so its first byte is FE and its last FF.
    EXPECT_EQ(b[261], 0xFE);
    EXPECT_EQ(b[264], 0xFF);
    // 'ż' is one byte in Windows-1250.
    EXPECT_EQ(b[1], 6);
    // The text starts at 2, so its third letter lies at 4.
    EXPECT_EQ(b[4], 0xBF);
}

TEST(NetPacket, TextIsCutToItsFieldAndReadFromItsLengthOnly) {
    TNetPacket p;
    // 300 characters are more than the one-byte length can state, so the text must be cut to 255
    // and not have its length wrap round to 44.
    p.Text = TCp1250Text::FromBytes(std::string(300, 'x'));
    const TNetPacketBytes b = EncodePacket(p);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(Decode(Bytes(b.begin(), b.end())).Text.Bytes(), std::string(255, 'x'));
    // Bytes after the length belong to nobody: a peer that leaves garbage there is read
    // for its first n characters only.
    const TNetPacket q = Decode(PacketBytes(2, "hi", 0, 0, 'Z'));
    EXPECT_EQ(q.Text.Bytes(), "hi");
}

// The fixed seed makes every run test the same 200 records. Any byte is valid as a length, since 0
// to 255 all fit the text field.
TEST(NetPacket, RoundTripOfRandomRecords) {
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        Bytes b(265);
        for (auto& v : b) v = uint8_t(rng());
        const TNetPacket p = Decode(b);
        const TNetPacketBytes again = EncodePacket(p);
        // Everything but the bytes after the text survives; those come back as zeros.
        const size_t n = b[1];
        EXPECT_EQ(again[0], b[0]);
        // Compares the length byte together with the n text bytes, that is the positions 1 to n +
        // 1.
        EXPECT_TRUE(std::equal(b.begin() + 1, b.begin() + 2 + long(n), again.begin() + 1));
        // With n = 255 this range is empty and the check holds by itself.
        EXPECT_TRUE(std::all_of(again.begin() + 2 + long(n), again.begin() + 257,
                                [](uint8_t v) { return v == 0; }));
        EXPECT_TRUE(std::equal(b.begin() + 257, b.end(), again.begin() + 257));
    }
}

// ---- what a packet says ------------------------------------------------------------------

struct TSessionRecord {
    const char* name;
    Bytes bytes;
    // For Ignored the test compares nothing else, so the remaining fields of such a case have no
    // effect.
    TSessionMessage what;
    std::string text;
    // This and startupType are compared for Hello only.
    bool joinerBlack = false;
    int startupType = 0;
    // Compared for Move only. -1 is no valid square, so a move case that forgets to set them
    // fails.
    int col = -1, row = -1;
};

void PrintTo(const TSessionRecord& r, std::ostream* os) { *os << r.name; }

class SessionRecords : public ::testing::TestWithParam<TSessionRecord> {};

TEST_P(SessionRecords, ReadAsExpected) {
    const TSessionRecord& r = GetParam();
    const TSessionPacket s = ReadSessionPacket(DecodePacket(r.bytes.data()));
    EXPECT_EQ(s.What, r.what);
    // An ignored packet has no meaning to check, so what the other fields hold is left open.
    if (r.what == TSessionMessage::Ignored) return;
    EXPECT_EQ(s.Text.Bytes(), r.text);
    if (r.what == TSessionMessage::Hello) {
        EXPECT_EQ(s.JoinerBlack, r.joinerBlack);
        EXPECT_EQ(s.StartupType, r.startupType);
    }
    if (r.what == TSessionMessage::Move) {
        EXPECT_EQ(s.Col, r.col);
        EXPECT_EQ(s.Row, r.row);
    }
}

using M = TSessionMessage;
// Kind 0 is a reply when Arg1 is 0 and a hello otherwise. Colour, variant, column and row are
// taken from the low byte: 0x101 reads as 1, 0x7702 as 2 and 0x300 as 0. The range check comes
// after that, so -1 reads as 255 and is rejected, as are variant 4 and column 8. The control byte
// case passes its length of 7 explicitly, because the string would otherwise end at the zero
// inside it.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionRecords,
    ::testing::Values(
        // good
        TSessionRecord{"HelloJoinerBlack", PacketBytes(0, "Ala", 1, 3), M::Hello, "Ala", true, 3},
        TSessionRecord{"HelloJoinerWhite", PacketBytes(0, "Ala", 2, 0), M::Hello, "Ala", false, 0},
        TSessionRecord{"HelloLowByteOfColour", PacketBytes(0, "", 0x101, 1), M::Hello, "", true, 1},
        TSessionRecord{"HelloLowByteOfVariant", PacketBytes(0, "", 2, 0x7702), M::Hello, "", false,
                       2},
        TSessionRecord{"HelloReply", PacketBytes(0, "Ola", 0, 0), M::HelloReply, "Ola"},
        TSessionRecord{"MoveCorner", PacketBytes(1, "", 7, 7), M::Move, "", false, 0, 7, 7},
        TSessionRecord{"MoveLowBytes", PacketBytes(1, "", 0x300, 0x102), M::Move, "", false, 0, 0,
                       2},
        TSessionRecord{"Chat", PacketBytes(2, "hello there", 0, 0), M::Chat, "hello there"},
        TSessionRecord{"ChatFullField", PacketBytes(2, std::string(255, 'c'), 0, 0), M::Chat,
                       std::string(255, 'c')},
        // cut and cleaned
        TSessionRecord{"NameCutToTwenty", PacketBytes(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0),
                       M::HelloReply, "ABCDEFGHIJKLMNOPQRST"},
        TSessionRecord{"NameControlBytesBecomeSpaces",
                       PacketBytes(0, std::string("a\r\nb\0c\x7f", 7), 2, 0), M::Hello, "a  b c ",
                       false, 0},
        TSessionRecord{"ChatMarkupStaysText", PacketBytes(2, "<b>x</b>&amp;", 0, 0), M::Chat,
                       "<b>x</b>&amp;"},
        TSessionRecord{"GarbageAfterTextIgnored", PacketBytes(2, "ok", 0, 0, 0xEE), M::Chat, "ok"},
        // invalid: ignored
        TSessionRecord{"HelloVariantFour", PacketBytes(0, "x", 1, 4), M::Ignored, ""},
        TSessionRecord{"HelloVariantLowByte255", PacketBytes(0, "x", 2, -1), M::Ignored, ""},
        TSessionRecord{"MoveColumnEight", PacketBytes(1, "", 8, 0), M::Ignored, ""},
        TSessionRecord{"MoveRowMinusOne", PacketBytes(1, "", 0, -1), M::Ignored, ""},
        TSessionRecord{"LookupRequestKind", PacketBytes(3, "", 0, 1234), M::Ignored, ""},
        TSessionRecord{"LookupReplyKind", PacketBytes(4, "Host", 0, 1234), M::Ignored, ""},
        TSessionRecord{"UnknownKind", PacketBytes(5, "?", 1, 1), M::Ignored, ""},
        TSessionRecord{"KindFF", PacketBytes(0xFF, "", 0, 0), M::Ignored, ""}),
    [](const ::testing::TestParamInfo<TSessionRecord>& i) { return std::string(i.param.name); });

// Each expected record has zeros in all it does not name, so a stray value in an unused field
// fails too. The colour goes out as 1 for true and 2 for false, never 0, which would make the
// hello a reply.
TEST(SessionPacketsSent, CarryTheirFieldsAndNothingElse) {
    EXPECT_EQ(Wire(HelloPacket(true, 3, Utf8ToCp1250Text("Host"))), PacketBytes(0, "Host", 1, 3));
    EXPECT_EQ(Wire(HelloPacket(false, 0, Utf8ToCp1250Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))),
              PacketBytes(0, "ABCDEFGHIJKLMNOPQRST", 2, 0));
    EXPECT_EQ(Wire(HelloReplyPacket(Utf8ToCp1250Text("Joiner"))), PacketBytes(0, "Joiner", 0, 0));
    EXPECT_EQ(Wire(MovePacket(3, 5)), PacketBytes(1, "", 3, 5));
    // One byte short of the full text field, so the line must arrive uncut.
    const std::string line(254, 'm');
    EXPECT_EQ(Wire(ChatPacket(TCp1250Text::FromBytes(line))), PacketBytes(2, line, 0, 0));
}

// A player's name typed in Polish goes out in a hello as Windows-1250 bytes (one byte a
// letter, so the 20 characters of the field are 20 letters) and comes back as the same
// letters on the other side.
TEST(SessionPacketsSent, PolishNamesCrossTheWireAsTheirLetters) {
    // The last row has 22 letters and loses two: the cut falls after 20 letters, not after 20
    // bytes of UTF-8, and so cannot split a letter.
    const struct {
        const char* typed;  // UTF-8
        const char* wire;   // the text bytes of the packet
        const char* read;   // UTF-8, as the peer shows it
    } rows[] = {
        {"Łucja", "\xA3ucja", "Łucja"},
        {"ąęśćżźńół", "\xB9\xEA\x9C\xE6\xBF\x9F\xF1\xF3\xB3", "ąęśćżźńół"},
        {"Zażółć gęślą jaźń ŁÓDŹ", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\xD3",
         "Zażółć gęślą jaźń ŁÓ"},
    };
    for (const auto& r : rows) {
        const Bytes wire = Wire(HelloReplyPacket(Utf8ToCp1250Text(r.typed)));
        // The bytes are checked before they are read back, since a wrong conversion that is undone
        // on the way back would pass the second check alone.
        EXPECT_EQ(wire, PacketBytes(0, r.wire, 0, 0)) << r.typed;
        const TSessionPacket s = ReadSessionPacket(Decode(wire));
        EXPECT_EQ(Cp1250ToUtf8(s.Text), r.read) << r.typed;
    }
}

// ---- the stream --------------------------------------------------------------------------

struct TStreamCase {
    const char* name;
    std::vector<size_t> reads;         // sizes of the successive reads
    // A running total, not the number that each read adds; it needs one entry for each read.
    std::vector<size_t> packetsAfter;  // complete packets handed out after each read
    // Bytes left in the reader that do not yet make up a packet.
    size_t pendingAtEnd;
};

void PrintTo(const TStreamCase& c, std::ostream* os) { *os << c.name; }

class StreamCases : public ::testing::TestWithParam<TStreamCase> {};

// Feeds the stream in the given pieces and takes out all complete packets after each. With reads
// of 100, 300 and 130 the reader holds 100 bytes, then 400, which gives one packet and leaves 135,
// then 265, which gives the second and leaves none.
TEST_P(StreamCases, PacketsComeOutOnceWhenTheirLastByteArrived) {
    const TStreamCase& c = GetParam();
    // Successive packets: chat lines "0", "1", "2", ... so that the order shows.
    Bytes stream;
    // Eight packets make 2120 bytes, the most that the reads of one case may add up to.
    for (int i = 0; i < 8; ++i) {
        const Bytes p = PacketBytes(2, std::to_string(i), 0, 0);
        stream.insert(stream.end(), p.begin(), p.end());
    }
    TPacketReader reader;
    size_t at = 0, handed = 0;
    for (size_t i = 0; i < c.reads.size(); ++i) {
        // Stops a case whose reads ask for more than the stream holds before it reads past the
        // end.
        ASSERT_LE(at + c.reads[i], stream.size());
        reader.Append(stream.data() + at, c.reads[i]);
        at += c.reads[i];
        // One read can complete several packets, so Next is called until it has none left.
        while (auto p = reader.Next()) {
            // The text is the packet's place in the stream, so a packet that is lost, repeated or
            // out of order shows here.
            EXPECT_EQ(p->Text.Bytes(), std::to_string(handed)) << "after read " << i;
            ++handed;
        }
        EXPECT_EQ(handed, c.packetsAfter[i]) << "after read " << i;
    }
    EXPECT_EQ(reader.Pending(), c.pendingAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StreamCases,
    ::testing::Values(TStreamCase{"OneWhole", {265}, {1}, 0},
                      TStreamCase{"FirstByteAlone", {1, 264}, {0, 1}, 0},
                      TStreamCase{"LastByteAlone", {264, 1}, {0, 1}, 0},
                      TStreamCase{"TwoInOneRead", {530}, {2}, 0},
                      TStreamCase{"OneAndAHalfThenRest", {400, 130}, {1, 2}, 0},
                      TStreamCase{"ThreeReadsOverTwoPackets", {100, 300, 130}, {0, 1, 2}, 0},
                      TStreamCase{"EmptyReadsBetween", {0, 265, 0, 0}, {0, 1, 1, 1}, 0},
                      TStreamCase{"IncompleteStaysPending", {265, 100}, {1, 1}, 100},
                      TStreamCase{"ManyInOneRead", {265 * 8}, {8}, 0}),
    [](const ::testing::TestParamInfo<TStreamCase>& i) { return std::string(i.param.name); });

// The packets end at the indexes 264 and 529, the last bytes of 265 and 530. An earlier index
// would mean a packet was handed out incomplete, a later one that it was held back.
TEST(PacketReader, ByteByByteHandsEachPacketOutAtItsLastByte) {
    Bytes stream = PacketBytes(1, "", 2, 3);
    const Bytes second = PacketBytes(2, "x", 0, 0);
    stream.insert(stream.end(), second.begin(), second.end());
    TPacketReader reader;
    std::vector<size_t> at;
    for (size_t i = 0; i < stream.size(); ++i) {
        reader.Append(&stream[i], 1);
        while (auto p = reader.Next()) at.push_back(i);
    }
    EXPECT_EQ(at, (std::vector<size_t>{264, 529}));
}

// If the 200 old bytes stayed, the first packet would be made of them and 65 new ones. Its Arg1
// would then come from the new bytes 57 to 60, which are zero, and not be 2.
TEST(PacketReader, ClearDropsAnIncompletePacket) {
    const Bytes p = PacketBytes(1, "", 2, 3);
    TPacketReader reader;
    reader.Append(p.data(), 200);
    reader.Clear();
    reader.Append(p.data(), p.size());
    const auto got = reader.Next();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Arg1, 2);
    EXPECT_FALSE(reader.Next());
}

// Whatever the bytes say, the stream is cut every 265 bytes and a bad packet does not shift the
// ones after it. 1048576 bytes give 3956 packets and leave 236 bytes.
TEST(PacketReader, AMegabyteOfGarbageIsReadAsWholePacketsOnly) {
    std::mt19937 rng(11);
    Bytes garbage(1 << 20);
    for (auto& v : garbage) v = uint8_t(rng());
    TPacketReader reader;
    size_t packets = 0;
    // 4093 is no multiple of 265, so the reads end at changing places inside a packet.
    for (size_t at = 0; at < garbage.size(); at += 4093) {
        // The last piece is shorter, 768 bytes, and min keeps the read inside the buffer.
        reader.Append(garbage.data() + at, std::min<size_t>(4093, garbage.size() - at));
        while (auto p = reader.Next()) {
            ++packets;
            const TSessionPacket s = ReadSessionPacket(*p);
            EXPECT_LE(s.Text.size(), 255u);
            if (s.What == TSessionMessage::Move) {
                // Random arguments are mostly off the board, so a packet reported as a move must
                // have passed the range check.
                EXPECT_TRUE(s.Col >= 0 && s.Col < 8 && s.Row >= 0 && s.Row < 8);
            }
        }
    }
    EXPECT_EQ(packets, garbage.size() / 265);
    EXPECT_EQ(reader.Pending(), garbage.size() % 265);
}
