#pragma once
// The container of the picture collections and the sound list: a resource header
// followed by a streamed object ("TPF0") whose `List` property is a collection of items
// with typed property values. The reader checks every length against the bytes that
// remain, so a hostile file ends in an EReadError, never in a crash or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first byte of every value.
enum TValueTag : uint8_t {
    vaNull = 0x00,  // end of a list
    vaList = 0x01,  // start of one collection item
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,  // 1 length byte, then the bytes
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,      // 4-byte length, then the bytes
    vaLString = 0x0C,     // 4-byte length, then the bytes
    vaCollection = 0x0E,  // items, then vaNull
    vaWString = 0x12,     // 4-byte length in characters, then UTF-16
    vaUTF8String = 0x14,  // 4-byte length in bytes, then UTF-8
};

class TObjectReader {
public:
    TObjectReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }

    // Header: 0xFF, the word 10, a resource name ended by 0, flags and size (ignored).
    void ReadResHeader();
    // "TPF0", the optional prefix, the root class name (returned) and an object name that
    // must be empty or an identifier.
    std::string ReadRootStart();

    uint8_t ReadByte();
    uint8_t PeekByte() const;
    std::string ReadShortText();  // length byte, then the bytes
    // Typed values; each reads the tag and fails on a tag the type does not take.
    int32_t ReadInteger();              // 0x02, 0x03, 0x04
    std::string ReadString();           // 0x06, 0x0C, 0x12, 0x14 -> Windows-1250
    bool ReadBoolean();                 // 0x08, 0x09, 0x07 "False"/"True"
    std::vector<uint8_t> ReadBinary();  // 0x0A
    void ReadCollectionTag();           // 0x0E
    void ReadListEnd();                 // 0x00

    [[noreturn]] void Fail(const std::string& what) const;

private:
    const uint8_t* Take(size_t n);
    int32_t ReadLength();  // 4-byte length, checked against the bytes that remain
    int32_t ReadIntegerPayload(uint8_t tag);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The rest of a stream, and the whole of a file; EReadError when it cannot be opened
// or read. Collection files are small, so they are read at once and then parsed.
std::vector<uint8_t> ReadAllBytes(std::istream& stream);
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Reads a whole collection file. For each item newItem() is called once, then
// property(name, reader) for each of its properties; property must read the value and
// return true, or return false for a name it does not know (the read then fails).
void ReadCollectionFile(const uint8_t* data, size_t size, const std::function<void()>& newItem,
                        const std::function<bool(const std::string&, TObjectReader&)>& property);

// Writes the same container, with the smallest integer tag that fits a value.
class TObjectWriter {
public:
    // Header with the resource name, "TPF0", the root class name, an empty object name,
    // and the start of the `List` collection.
    TObjectWriter(std::string_view resourceName, std::string_view rootClass);

    void BeginItem();  // 0x01
    void EndItem();    // 0x00
    void PropertyName(std::string_view name);
    void Integer(int32_t v);
    void String(std::string_view cp1250);  // 0x06 up to 255 bytes, else 0x0C
    void Boolean(bool v);
    void Binary(const std::vector<uint8_t>& bytes);

    // Ends the collection and the root object and fills in the header's size field.
    std::vector<uint8_t> Finish();

private:
    void Byte(uint8_t b) { out_.push_back(b); }
    void Le(uint32_t v, int bytes);
    std::vector<uint8_t> out_;
    size_t sizeField_ = 0;
};

// UTF-16 (little-endian code units) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const uint16_t* units, size_t count);
