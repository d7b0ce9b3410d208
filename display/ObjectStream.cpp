/*
 * Reads and writes a binary component stream that holds one collection of items behind a resource
 * header. ReadCollectionFile walks the whole structure with a TObjectReader: header, root object,
 * then the items, handing each item and property to the caller's callbacks. The reader's methods
 * share the position pos_, so they must be called in the order in which the values lie in the
 * data. TObjectWriter produces the same layout: its constructor opens the collection, the caller
 * writes items and properties, and Finish closes the lists and fills in the size.
 */
#include "ObjectStream.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Cp1250.h"
#include "TextCase.h"

namespace {

bool IsIdentifier(std::string_view s) {
    if (s.empty()) return true;  // an empty object name is allowed too
    auto letter = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (!letter(s[0])) return false;
    for (unsigned char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

std::string TagName(uint8_t tag) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", tag);
    return buf;
}

}  // namespace

// Joins surrogate pairs into one code point before encoding; a surrogate without its partner
// becomes U+FFFD, so odd input never fails.
std::string Utf16ToUtf8(const uint16_t* units, size_t count) {
    std::string out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, written below as F0 9F 98 80.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Always throws. The callers rely on that: several have no return value after the call.
void TObjectReader::Fail(const std::string& what) const {
    throw EReadError(what + " (at byte " + std::to_string(pos_) + ")");
}

// Bounds check for the reads built on it. The result points into the caller's buffer, not to a
// copy, so it must not outlive that buffer. Comparing n with what remains, rather than adding it
// to pos_, keeps a huge length from wrapping round.
const uint8_t* TObjectReader::Take(size_t n) {
    if (n > Remaining()) Fail("Unexpected end of file");
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

uint8_t TObjectReader::ReadByte() { return *Take(1); }

uint8_t TObjectReader::PeekByte() const {
    if (Remaining() < 1) Fail("Unexpected end of file");
    return data_[pos_];
}

std::string TObjectReader::ReadShortText() {
    const size_t n = ReadByte();
    const uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Four bytes, low byte first. Negative values are refused here because callers convert the result
// to size_t, where -1 would turn into an enormous count.
int32_t TObjectReader::ReadLength() {
    const uint8_t* p = Take(4);
    const int32_t n =
        int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    if (n < 0) Fail("Invalid length");
    return n;
}

void TObjectReader::ReadResHeader() {
    // The header fits in the first 79 bytes: the name is at most 76 characters.
    const size_t avail = std::min<size_t>(size_, 79);
    if (avail < 3 || data_[0] != 0xFF || data_[1] != 10 || data_[2] != 0)
        throw EReadError("Invalid stream format");
    // Finds the 0 that ends the resource name, without looking beyond avail.
    size_t n = 0;
    while (3 + n < avail && data_[3 + n] != 0) ++n;
    if (3 + n >= avail) throw EReadError("Invalid stream format");
    pos_ = 0;
    // The ten bytes beside the name are 3 for the type, 1 for the 0, 2 for the flags and 4 for the
    // size; a name of 5 characters makes a header of 15 bytes. The stored size is skipped, not
    // compared with the data.
    Take(n + 10);  // name, its 0, flags, size
}

std::string TObjectReader::ReadRootStart() {
    const uint8_t* sig = Take(4);
    if (std::memcmp(sig, "TPF0", 4) != 0) Fail("Invalid stream format");
    const uint8_t prefix = PeekByte();
    // The optional prefix sits where the class name's length byte would be, so a value from 0xF0
    // up is taken as a prefix and not as a length. Bit 1 announces an integer that has to be
    // consumed before the name.
    if (prefix >= 0xF0) {
        ++pos_;
        if (prefix & 2) ReadInteger();  // child position; skipped
    }
    std::string className = ReadShortText();
    const std::string objectName = ReadShortText();
    if (!IsIdentifier(objectName)) Fail("Invalid component name");
    return className;
}

// Expects the tag to be consumed already. The casts through int8_t and int16_t restore the sign:
// the byte FE gives -2, the bytes 7F FF give -129.
int32_t TObjectReader::ReadIntegerPayload(uint8_t tag) {
    switch (tag) {
        case vaInt8:
            return int8_t(ReadByte());
        case vaInt16: {
            const uint8_t* p = Take(2);
            return int16_t(uint16_t(p[0] | p[1] << 8));
        }
        case vaInt32: {
            const uint8_t* p = Take(4);
            return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                           uint32_t(p[3]) << 24);
        }
        default:
            // Steps back onto the tag so that the reported position is that of the offending byte;
            // the other readers do the same on a wrong tag.
            --pos_;
            Fail("Invalid property value " + TagName(tag) + " for an integer");
    }
}

int32_t TObjectReader::ReadInteger() { return ReadIntegerPayload(ReadByte()); }

// Accepts four encodings and returns Windows-1250 for the Unicode ones; the bytes of vaString and
// vaLString are passed on unconverted.
std::string TObjectReader::ReadString() {
    const uint8_t tag = ReadByte();
    switch (tag) {
        case vaString:
            return ReadShortText();
        case vaLString: {
            const size_t n = size_t(ReadLength());
            const uint8_t* p = Take(n);
            return std::string(reinterpret_cast<const char*>(p), n);
        }
        case vaWString: {
            const size_t n = size_t(ReadLength());
            // Checked by division before n * 2 is computed and before units is allocated, so a
            // false length can neither overflow nor claim memory.
            if (n > Remaining() / 2) Fail("Unexpected end of file");
            const uint8_t* p = Take(n * 2);
            std::vector<uint16_t> units(n);
            for (size_t i = 0; i < n; ++i) units[i] = uint16_t(p[2 * i] | p[2 * i + 1] << 8);
            return Utf8ToCp1250(Utf16ToUtf8(units.data(), n));
        }
        case vaUTF8String: {
            const size_t n = size_t(ReadLength());
            const uint8_t* p = Take(n);
            return Utf8ToCp1250(std::string_view(reinterpret_cast<const char*>(p), n));
        }
        default:
            --pos_;
            Fail("Invalid property value " + TagName(tag) + " for a text");
    }
}

bool TObjectReader::ReadBoolean() {
    const uint8_t tag = ReadByte();
    if (tag == vaFalse) return false;
    if (tag == vaTrue) return true;
    if (tag == vaIdent) {
        const std::string id = ReadShortText();
        if (SameTextIgnoringCase(id, "False")) return false;
        if (SameTextIgnoringCase(id, "True")) return true;
        Fail("Invalid property value '" + id + "' for a boolean");
    }
    --pos_;
    Fail("Invalid property value " + TagName(tag) + " for a boolean");
}

std::vector<uint8_t> TObjectReader::ReadBinary() {
    const uint8_t tag = ReadByte();
    if (tag != vaBinary) {
        --pos_;
        Fail("Invalid property value " + TagName(tag) + " for a data block");
    }
    const size_t n = size_t(ReadLength());
    const uint8_t* p = Take(n);
    return std::vector<uint8_t>(p, p + n);
}

void TObjectReader::ReadCollectionTag() {
    const uint8_t tag = ReadByte();
    if (tag != vaCollection) {
        --pos_;
        Fail("Invalid property value " + TagName(tag) + " for a collection");
    }
}

void TObjectReader::ReadListEnd() {
    if (ReadByte() != vaNull) {
        --pos_;
        Fail("Expected the end of a list");
    }
}

std::vector<uint8_t> ReadAllBytes(std::istream& stream) {
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                               std::istreambuf_iterator<char>());
    if (stream.bad()) throw EReadError("Stream read error");
    return bytes;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    // Binary mode matters on Windows, where text mode would alter line ends inside the data.
    std::ifstream f(path, std::ios::binary);
    if (!f) throw EReadError("Cannot open file \"" + path + "\"");
    return ReadAllBytes(f);
}

// The callback newItem runs before the properties of its item, so property can fill the item just
// added. It must consume exactly one value from the reader and return true; false ends the read
// with an error. Items reported before a failure are not taken back.
void ReadCollectionFile(const uint8_t* data, size_t size, const std::function<void()>& newItem,
                        const std::function<bool(const std::string&, TObjectReader&)>& property) {
    TObjectReader r(data, size);
    r.ReadResHeader();
    r.ReadRootStart();
    // Root properties up to a 0 byte: List, and Name and Tag, which are ignored.
    while (r.PeekByte() != vaNull) {
        const std::string prop = r.ReadShortText();
        if (SameTextIgnoringCase(prop, "Name")) {
            r.ReadString();
        } else if (SameTextIgnoringCase(prop, "Tag")) {
            r.ReadInteger();
        } else if (SameTextIgnoringCase(prop, "List")) {
            r.ReadCollectionTag();
            // Peeking leaves the byte in place: it is either the 0 that ends the list or the start
            // of the next item. The property loops use the same test, where a nonzero byte is the
            // length of a name.
            while (r.PeekByte() != vaNull) {
                const uint8_t t = r.PeekByte();
                if (t == vaInt8 || t == vaInt16 || t == vaInt32)
                    r.ReadInteger();  // item order; ignored
                if (r.ReadByte() != vaList) r.Fail("Invalid collection item");
                newItem();
                while (r.PeekByte() != vaNull) {
                    const std::string name = r.ReadShortText();
                    if (!property(name, r)) r.Fail("Property " + name + " does not exist");
                }
                r.ReadListEnd();
            }
            r.ReadListEnd();
        } else {
            r.Fail("Property " + prop + " does not exist");
        }
    }
    r.ReadListEnd();  // end of the properties
    r.ReadListEnd();  // no child objects
}

TObjectWriter::TObjectWriter(std::string_view resourceName, std::string_view rootClass) {
    Byte(0xFF);
    Le(10, 2);
    out_.insert(out_.end(), resourceName.begin(), resourceName.end());
    Byte(0);
    Le(0x1030, 2);  // moveable, pure, discardable
    // Remembers where the size goes; it is unknown until Finish, which overwrites these four
    // bytes.
    sizeField_ = out_.size();
    Le(0, 4);
    for (char c : std::string_view("TPF0")) Byte(uint8_t(c));
    PropertyName(rootClass);
    Byte(0);  // empty object name
    PropertyName("List");
    Byte(vaCollection);
}

// Writes the lowest bytes of v, low byte first. Negative numbers arrive in two's complement, so
// -129 in two bytes becomes 7F FF.
void TObjectWriter::Le(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(uint8_t(v >> (8 * i)));
}

void TObjectWriter::BeginItem() { Byte(vaList); }
void TObjectWriter::EndItem() { Byte(vaNull); }

// The length has to fit in one byte, hence the limit of 255. A name must not be empty, since its 0
// length would read as the end of the list.
void TObjectWriter::PropertyName(std::string_view name) {
    if (name.size() > 255) throw std::length_error("property name too long");
    Byte(uint8_t(name.size()));
    out_.insert(out_.end(), name.begin(), name.end());
}

// Picks the shortest form that holds the value: 127 takes vaInt8, 128 takes vaInt16 and 32768
// takes vaInt32.
void TObjectWriter::Integer(int32_t v) {
    if (v >= -128 && v <= 127) {
        Byte(vaInt8);
        Le(uint32_t(v), 1);
    } else if (v >= -32768 && v <= 32767) {
        Byte(vaInt16);
        Le(uint32_t(v), 2);
    } else {
        Byte(vaInt32);
        Le(uint32_t(v), 4);
    }
}

// The one-byte length reaches 255; a text of 256 bytes switches to vaLString with a four-byte
// length.
void TObjectWriter::String(std::string_view s) {
    if (s.size() <= 255) {
        Byte(vaString);
        Byte(uint8_t(s.size()));
    } else {
        Byte(vaLString);
        Le(uint32_t(s.size()), 4);
    }
    out_.insert(out_.end(), s.begin(), s.end());
}

void TObjectWriter::Boolean(bool v) { Byte(v ? vaTrue : vaFalse); }

void TObjectWriter::Binary(const std::vector<uint8_t>& bytes) {
    Byte(vaBinary);
    Le(uint32_t(bytes.size()), 4);
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// Call once, after the last EndItem: each call appends three more end bytes.
std::vector<uint8_t> TObjectWriter::Finish() {
    Byte(vaNull);  // end of the collection
    Byte(vaNull);  // end of the root's properties
    Byte(vaNull);  // no child objects
    // Counts from "TPF0" to the end, leaving out the header and the size field itself. With root
    // class "TList" and no items that is 4 + 6 + 1 + 5 + 1 + 3 = 20.
    const uint32_t n = uint32_t(out_.size() - sizeField_ - 4);
    for (int i = 0; i < 4; ++i) out_[sizeField_ + i] = uint8_t(n >> (8 * i));
    return out_;
}
