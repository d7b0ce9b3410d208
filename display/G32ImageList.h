#pragma once
// Named picture collections: the board graphics ("graphics.dat"), the default skin
// ("quorvel.dat") and every skin file (*.qsk) are files of this one format. A collection
// is an ordered list of named pictures, each with a frame grid and twelve small data
// fields; lookups by name go through a 256-bucket hash.
#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Bitmap32.h"
#include "ObjectStream.h"  // EReadError: a file that cannot be opened or is malformed

// Raised when a picture name is not found.
class EPictureCollectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class THashCollection;

// A collection item with a name, filed in its collection's hash bucket by that name.
class THashCollectionItem {
public:
    virtual ~THashCollectionItem();
    THashCollectionItem(const THashCollectionItem&) = delete;
    THashCollectionItem& operator=(const THashCollectionItem&) = delete;

    const std::string& Name() const { return name_; }  // Windows-1250
    // Stores the name and files the item again at the head of its new bucket.
    void SetName(std::string_view name);
    uint8_t HashCode() const { return hash_; }
    int Index() const { return index_; }  // position in the collection
    THashCollection* Collection() const { return collection_; }

protected:
    THashCollectionItem() = default;

private:
    friend class THashCollection;
    THashCollection* collection_ = nullptr;
    std::string name_;
    uint8_t hash_ = 0;
    int index_ = -1;
    THashCollectionItem* prev_ = nullptr;  // bucket chain
    THashCollectionItem* next_ = nullptr;
};

// The hash of a name: lower-cased length x 16, plus the codes of the first and the
// second-to-last character when the name has at least two; modulo 256.
uint8_t NameHash(std::string_view name);

// An ordered collection of named items with 256 bucket heads indexed by hash code.
class THashCollection {
public:
    THashCollection() = default;
    virtual ~THashCollection();
    THashCollection(const THashCollection&) = delete;
    THashCollection& operator=(const THashCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    THashCollectionItem& Item(int index) const { return *items_.at(static_cast<size_t>(index)); }
    // Position of the item with this name (without regard to case), or -1. Of two items
    // with the same name, the one named later is found.
    int IndexOf(std::string_view name) const;
    // Removes and frees one item; the items behind it move up by one.
    void Delete(int index);
    // Removes and frees all items.
    void Clear();

protected:
    // Appends an item, filed under the hash of its (empty) name.
    THashCollectionItem& AddItem(std::unique_ptr<THashCollectionItem> item);

private:
    friend class THashCollectionItem;
    void Unlink(THashCollectionItem& item);
    void LinkAtHead(THashCollectionItem& item);

    std::vector<std::unique_ptr<THashCollectionItem>> items_;
    std::array<THashCollectionItem*, 256> buckets_{};
};

// The kind of picture an item holds.
enum class TPictureKind {
    Empty,  // the file gave none, or named a kind we do not know
    PNG,    // "TPNGObject"
};

// The picture object of an item: its kind, the bytes the file carried (for a PNG the
// complete PNG file) and, for a PNG, the decoded pixels.
class TPicture {
public:
    TPictureKind Kind() const { return Decoded().kind_; }
    bool Empty() const { return Kind() == TPictureKind::Empty; }
    const std::string& KindName() const { return Decoded().kindName_; }
    const std::vector<uint8_t>& Data() const { return Decoded().data_; }
    int Width() const { return Decoded().pixels_.Width(); }
    int Height() const { return Decoded().pixels_.Height(); }
    bool HasAlpha() const { return Decoded().hasAlpha_; }
    // Decoded pixels, alpha 255 where the PNG carries no transparency.
    const TBitmap32& Pixels() const { return Decoded().pixels_; }

    // Takes a picture of the named kind; a PNG is decoded at once (throws EReadError
    // when it is broken). An unknown kind gives an empty picture.
    void Assign(std::string_view kindName, std::vector<uint8_t> data);
    // The same, but a PNG is decoded only when it is first used, and one that turns out
    // broken then is an empty picture: for pictures a reader may never ask for.
    void AssignOnDemand(std::string_view kindName, std::vector<uint8_t> data);
    // Decodes a picture taken on demand now; throws EReadError when it is broken.
    void DecodeNow();
    // Takes a PNG from pixels (encodes them).
    void AssignPixels(const TBitmap32& pixels);
    void Clear();

private:
    const TPicture& Decoded() const;

    // Decoded on first use when taken on demand: the fields change then.
    mutable TPictureKind kind_ = TPictureKind::Empty;
    mutable std::string kindName_;
    mutable std::vector<uint8_t> data_;
    mutable TBitmap32 pixels_;
    mutable bool hasAlpha_ = false;
    mutable bool pending_ = false;  // a PNG taken on demand, not decoded yet
};

// One named picture with its frame grid and twelve data fields.
class TPictureCollectionItem : public THashCollectionItem {
public:
    TPicture Picture;
    int32_t PatternHeight = 0;
    int32_t PatternWidth = 0;
    std::string StrData00, StrData01, StrData02, StrData03;  // Windows-1250, at most 255
    int32_t IntData00 = 0, IntData01 = 0, IntData02 = 0, IntData03 = 0;
    bool BolData00 = false, BolData01 = false, BolData02 = false, BolData03 = false;

    std::string& StrData(int i);  // i 0..3
    int32_t& IntData(int i);
    bool& BolData(int i);
    const std::string& StrData(int i) const {
        return const_cast<TPictureCollectionItem*>(this)->StrData(i);
    }
    int32_t IntData(int i) const { return const_cast<TPictureCollectionItem*>(this)->IntData(i); }
    bool BolData(int i) const { return const_cast<TPictureCollectionItem*>(this)->BolData(i); }

    int PictureWidth() const { return Picture.Width(); }    // 0 when empty
    int PictureHeight() const { return Picture.Height(); }  // 0 when empty
    // (width / PatternWidth) x (height / PatternHeight); 0 when either pattern size is 0.
    int FrameCount() const;
    // PNG: sizes target to the picture and copies its pixels, alpha included. Any other
    // kind leaves target unchanged.
    void CopyToBitmap32(TBitmap32& target) const;
    // PNG and 0 <= index < FrameCount(): sizes target to PatternWidth x PatternHeight and
    // copies frame index (full picture height) scaled into it, replacing pixels.
    // Otherwise target is left unchanged.
    void CopyFrame(TBitmap32& target, int index) const;
    // The opaque form (window backgrounds): as CopyToBitmap32 with every alpha 255.
    void CopyToBitmap(TBitmap32& target) const;
};

// The collection of pictures of one file.
class TPictureCollection : public THashCollection {
public:
    TPictureCollectionItem& Add();
    TPictureCollectionItem& Items(int index) const {
        return static_cast<TPictureCollectionItem&>(Item(index));
    }
    // Removes all items, then reads one collection file. Throws EReadError on any
    // failure; the items read so far stay.
    void LoadFile(const std::string& path);
    void ReadStream(std::istream& stream);
    void ReadStream(const uint8_t* data, size_t size);
    // Position of the picture with this name, or -1.
    int PictureIndex(std::string_view name) const { return IndexOf(name); }
    // The picture with this name; throws EPictureCollectionError "Image '%s' not found".
    TPictureCollectionItem& FindPicture(std::string_view name) const;
};

// The image-list component: creates and owns one picture collection.
class TCustomG32ImageList {
public:
    TPictureCollection Items;
};

class TG32ImageList : public TCustomG32ImageList {};
