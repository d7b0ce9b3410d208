/*
 * Keeps named items in file order and in a 256-bucket hash, and gives each item a picture that is
 * decoded at once or on first use. ReadStream clears the collection, appends items as the file
 * names them, fills their fields and holds the picture bytes undecoded until the item is complete.
 * The vector owns the items while the bucket chains hold plain pointers to them, so hash, links
 * and index have to change together. The picture accessors go through Decoded, which turns pending
 * bytes into pixels.
 */
#include "G32ImageList.h"

#include "Png.h"
#include "TextCase.h"

// ---- names -------------------------------------------------------------------------------

uint8_t NameHash(std::string_view name) {
    // "main" gives 4 * 16 + 109 ('m') + 105 ('i') = 278, and 278 % 256 = 22. A two-character name
    // adds its first character twice, a shorter one adds no character. Lower-casing lets IndexOf
    // search a single bucket whatever the case of the name.
    const size_t len = name.size();
    uint32_t h = uint32_t(len) * 16;
    if (len >= 2) h += LowerCp1250(uint8_t(name[0])) + LowerCp1250(uint8_t(name[len - 2]));
    return uint8_t(h % 256);
}

// ---- THashCollectionItem / THashCollection ------------------------------------------------

THashCollectionItem::~THashCollectionItem() = default;

// The item leaves its chain before hash_ changes, because Unlink finds the bucket head through the
// old hash. Outside a collection only name and hash are stored.
void THashCollectionItem::SetName(std::string_view name) {
    if (collection_) collection_->Unlink(*this);
    name_.assign(name);
    hash_ = NameHash(name_);
    if (collection_) collection_->LinkAtHead(*this);
}

THashCollection::~THashCollection() { Clear(); }

// An item without prev_ is either the head of its bucket or in no chain at all; the comparison
// with the head tells them apart, so an unfiled item cannot cut off a bucket's chain.
void THashCollection::Unlink(THashCollectionItem& item) {
    if (item.prev_) item.prev_->next_ = item.next_;
    else if (buckets_[item.hash_] == &item) buckets_[item.hash_] = item.next_;
    if (item.next_) item.next_->prev_ = item.prev_;
    item.prev_ = item.next_ = nullptr;
}

void THashCollection::LinkAtHead(THashCollectionItem& item) {
    THashCollectionItem*& head = buckets_[item.hash_];
    item.prev_ = nullptr;
    item.next_ = head;
    if (head) head->prev_ = &item;
    head = &item;
}

// ref stays valid after the move because the vector holds pointers, not the items themselves. The
// index is taken before push_back, so the first item gets 0.
THashCollectionItem& THashCollection::AddItem(std::unique_ptr<THashCollectionItem> item) {
    THashCollectionItem& ref = *item;
    ref.collection_ = this;
    ref.index_ = Count();
    ref.hash_ = NameHash(ref.name_);
    items_.push_back(std::move(item));
    LinkAtHead(ref);
    return ref;
}

// Different names can share a bucket, so the text is compared as well. LinkAtHead puts the newest
// item first, which decides between equal names.
int THashCollection::IndexOf(std::string_view name) const {
    for (const THashCollectionItem* p = buckets_[NameHash(name)]; p; p = p->next_)
        if (SameTextIgnoringCase(p->name_, name)) return p->index_;
    return -1;
}

// Unlink comes before erase, which frees the item and would leave its neighbours or the bucket
// pointing at it. The rest is renumbered because IndexOf returns index_: deleting 1 of four items
// turns 2 and 3 into 1 and 2.
void THashCollection::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("collection index out of range");
    Unlink(*items_[size_t(index)]);
    items_.erase(items_.begin() + index);
    for (size_t i = size_t(index); i < items_.size(); ++i) items_[i]->index_ = int(i);
}

// Nothing follows the links while the items are destroyed, so emptying the bucket heads is enough.
void THashCollection::Clear() {
    items_.clear();
    buckets_.fill(nullptr);
}

// ---- TPicture ------------------------------------------------------------------------------

void TPicture::Clear() {
    pending_ = false;
    kind_ = TPictureKind::Empty;
    kindName_.clear();
    data_.clear();
    pixels_ = TBitmap32();
    hasAlpha_ = false;
}

// Decoding goes into local variables and the fields are set only after it succeeds, so a broken
// PNG leaves the picture empty, not half filled.
void TPicture::Assign(std::string_view kindName, std::vector<uint8_t> data) {
    Clear();
    if (!SameTextIgnoringCase(kindName, "TPNGObject")) return;  // a kind we do not know: empty
    TBitmap32 pixels;
    bool alpha = false;
    try {
        PngDecode(data.data(), data.size(), pixels, &alpha);
    } catch (const EPngError& e) { throw EReadError(e.what()); }
    kind_ = TPictureKind::PNG;
    kindName_.assign(kindName);
    data_ = std::move(data);
    pixels_ = std::move(pixels);
    hasAlpha_ = alpha;
}

void TPicture::AssignOnDemand(std::string_view kindName, std::vector<uint8_t> data) {
    Clear();
    if (!SameTextIgnoringCase(kindName, "TPNGObject")) return;
    kind_ = TPictureKind::PNG;
    kindName_.assign(kindName);
    data_ = std::move(data);
    pending_ = true;
}

void TPicture::DecodeNow() {
    if (!pending_) return;
    // Bytes and kind name are taken out first because Assign begins with Clear, which empties both
    // fields. Clear also resets pending_, so a failed decode is not tried again.
    std::vector<uint8_t> data = std::move(data_);
    const std::string kindName = kindName_;
    Assign(kindName, std::move(data));
}

// Even asking for the kind or width decodes a pending picture, so a const call can change the
// fields. The EReadError of a broken picture stops here, and the caller sees an empty one.
const TPicture& TPicture::Decoded() const {
    if (pending_) {
        auto& self = const_cast<TPicture&>(*this);
        try {
            self.DecodeNow();
        } catch (const EReadError&) { self.Clear(); }
    }
    return *this;
}

// Assign decodes the encoded bytes again, so Data and Pixels both come from the same PNG.
void TPicture::AssignPixels(const TBitmap32& pixels) { Assign("TPNGObject", PngEncode(pixels)); }

// ---- TPictureCollectionItem --------------------------------------------------------------

std::string& TPictureCollectionItem::StrData(int i) {
    switch (i) {
        case 0:
            return StrData00;
        case 1:
            return StrData01;
        case 2:
            return StrData02;
        case 3:
            return StrData03;
        default:
            throw std::out_of_range("StrData index");
    }
}

int32_t& TPictureCollectionItem::IntData(int i) {
    switch (i) {
        case 0:
            return IntData00;
        case 1:
            return IntData01;
        case 2:
            return IntData02;
        case 3:
            return IntData03;
        default:
            throw std::out_of_range("IntData index");
    }
}

bool& TPictureCollectionItem::BolData(int i) {
    switch (i) {
        case 0:
            return BolData00;
        case 1:
            return BolData01;
        case 2:
            return BolData02;
        case 3:
            return BolData03;
        default:
            throw std::out_of_range("BolData index");
    }
}

// Only whole patterns count: 410 x 40 pixels with 40 x 40 patterns make 10 * 1 frames, and the
// last 10 columns belong to none.
int TPictureCollectionItem::FrameCount() const {
    if (PatternWidth <= 0 || PatternHeight <= 0) return 0;
    return (PictureWidth() / PatternWidth) * (PictureHeight() / PatternHeight);
}

void TPictureCollectionItem::CopyToBitmap32(TBitmap32& target) const {
    if (Picture.Kind() != TPictureKind::PNG) return;
    target = Picture.Pixels();
}

void TPictureCollectionItem::CopyFrame(TBitmap32& target, int index) const {
    if (Picture.Kind() != TPictureKind::PNG || index < 0 || index >= FrameCount()) return;
    const TBitmap32& src = Picture.Pixels();
    target.SetSize(PatternWidth, PatternHeight);
    // With a PatternWidth of 40, frame 2 is cut from x = 80 up to 120.
    const TRect32 from{index * PatternWidth, 0, (index + 1) * PatternWidth, src.Height()};
    src.StretchTo(target, TRect32{0, 0, PatternWidth, PatternHeight}, from);
}

void TPictureCollectionItem::CopyToBitmap(TBitmap32& target) const {
    if (Picture.Kind() != TPictureKind::PNG) return;
    target = Picture.Pixels();
    TColor32* p = target.Bits();
    const size_t n = size_t(target.Width()) * target.Height();
    // Alpha is the top byte, so the OR makes a pixel opaque and keeps its colour.
    for (size_t i = 0; i < n; ++i) p[i] |= 0xFF000000u;
}

// ---- TPictureCollection ------------------------------------------------------------------

TPictureCollectionItem& TPictureCollection::Add() {
    // This cast and the one in Items hold because AddItem is protected and this class passes it
    // only picture items.
    return static_cast<TPictureCollectionItem&>(
        AddItem(std::make_unique<TPictureCollectionItem>()));
}

TPictureCollectionItem& TPictureCollection::FindPicture(std::string_view name) const {
    const int i = PictureIndex(name);
    if (i < 0) throw EPictureCollectionError("Image '" + std::string(name) + "' not found");
    return Items(i);
}

namespace {

// "main@2x", "game_back@3x": a name with a scale suffix.
bool IsScaledPictureName(const std::string& name) {
    // The '@' must stand third from the end: in "main@2x" it is at 4, and 4 + 3 is the length 7.
    // "main@12x" fails here, "main@1x" at the digit.
    const size_t at = name.rfind('@');
    if (at == std::string::npos || at + 3 != name.size()) return false;
    return name[at + 1] >= '2' && name[at + 1] <= '9' &&
           (name[at + 2] == 'x' || name[at + 2] == 'X');
}

}  // namespace

void TPictureCollection::ReadStream(const uint8_t* data, size_t size) {
    Clear();
    TPictureCollectionItem* item = nullptr;
    // Returns false, with nothing read, for a name it does not know. It writes through item, so
    // the item callback has to run before the first property.
    auto property = [&](const std::string& name, TObjectReader& r) -> bool {
        if (SameTextIgnoringCase(name, "Name")) {
            item->SetName(r.ReadString());
            return true;
        }
        if (SameTextIgnoringCase(name, "PatternHeight")) {
            item->PatternHeight = r.ReadInteger();
            return true;
        }
        if (SameTextIgnoringCase(name, "PatternWidth")) {
            item->PatternWidth = r.ReadInteger();
            return true;
        }
        if (SameTextIgnoringCase(name, "Picture.Data")) {
            const std::vector<uint8_t> block = r.ReadBinary();
            if (block.empty()) {
                item->Picture.Clear();
                return true;
            }
            // The block is a length byte, the kind name, then the picture: for "TPNGObject" the
            // byte is 10, the name fills 1 to 10 and the PNG starts at 11.
            const size_t n = block[0];
            if (1 + n > block.size()) r.Fail("Picture data too short for its kind name");
            // Decoded when the item is complete, or on first use for a picture drawn for
            // higher screen scales (below).
            item->Picture.AssignOnDemand(
                std::string_view(reinterpret_cast<const char*>(block.data()) + 1, n),
                std::vector<uint8_t>(block.begin() + 1 + long(n), block.end()));
            return true;
        }
        // StrData00..03, IntData00..03, BolData00..03
        if (name.size() == 9 && name[7] == '0' && name[8] >= '0' && name[8] <= '3') {
            // "IntData02" splits into the stem "IntData" and i = 2; the test above keeps i within
            // what the accessors accept.
            const int i = name[8] - '0';
            const std::string_view stem(name.data(), 7);
            if (SameTextIgnoringCase(stem, "StrData")) {
                std::string s = r.ReadString();
                if (s.size() > 255) s.resize(255);
                item->StrData(i) = std::move(s);
                return true;
            }
            if (SameTextIgnoringCase(stem, "IntData")) {
                item->IntData(i) = r.ReadInteger();
                return true;
            }
            if (SameTextIgnoringCase(stem, "BolData")) {
                item->BolData(i) = r.ReadBoolean();
                return true;
            }
        }
        return false;
    };
    // A complete item's picture is decoded, and a broken one fails the read, except for
    // the pictures named "name@2x" or "name@3x": drawn for screens at higher scales, they are
    // decoded only if such a screen asks for them (a broken one is then an empty picture,
    // and the scale-1 picture is shown enlarged), so a reader that never asks for them
    // pays nothing for them.
    auto finish = [&] {
        // The name is tested only now because Name may come after Picture.Data.
        if (item && !IsScaledPictureName(item->Name())) item->Picture.DecodeNow();
    };
    ReadCollectionFile(
        data, size,
        [&] {
            // A new item means the previous one is complete; on the first call item is null and
            // nothing is decoded.
            finish();
            item = &Add();
        },
        property);
    // No item callback follows the last item, so it is completed here.
    finish();
}

void TPictureCollection::ReadStream(std::istream& stream) {
    const std::vector<uint8_t> bytes = ReadAllBytes(stream);
    ReadStream(bytes.data(), bytes.size());
}

// The bytes are fetched before ReadStream clears the collection, so if that throws, the earlier
// items are still there.
void TPictureCollection::LoadFile(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    ReadStream(bytes.data(), bytes.size());
}
