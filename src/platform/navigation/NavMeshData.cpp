/*
 * Turns a baked mesh into one run of bytes and back. Writer appends raw values and Reader takes
 * them off again with a bounds check, so Serialize and Deserialize must name the fields in the
 * same order. The last eight bytes are a checksum of the rest, which is tested before the fields
 * are parsed.
 */
#include "platform/navigation/NavMeshData.h"

#include <cstring>

namespace ghast {
namespace {

constexpr char kMagic[4] = {'G', 'N', 'A', 'V'};
constexpr std::uint32_t kFormat = 1;
// A tile blob larger than this is not something our builds make.
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// Each byte is mixed in before the multiplication, so the order of the bytes counts as well as
// their values.
std::uint64_t Checksum(const unsigned char* p, std::size_t n) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

class Writer {
 public:
  explicit Writer(std::vector<unsigned char>& out) : out_(out) {}
  template <class T>
  void Put(const T& v) {
    // Copies the memory of the value as it stands, so T must be trivially copyable, and the file
    // has the byte order of the machine that wrote it.
    Raw(&v, sizeof v);
  }
  void Bytes(const std::vector<unsigned char>& b) { Raw(b.data(), b.size()); }
  void Raw(const void* p, std::size_t n) {
    // An empty vector may have a null data pointer, which must not reach memcpy.
    if (n == 0) return;
    const std::size_t at = out_.size();
    out_.resize(at + n);
    std::memcpy(out_.data() + at, p, n);
  }

 private:
  std::vector<unsigned char>& out_;
};

class Reader {
 public:
  Reader(const unsigned char* p, std::size_t n) : p_(p), n_(n) {}
  template <class T>
  bool Get(T& v) {
    // at_ never passes n_, so the subtraction cannot wrap, whereas adding a large size to at_
    // could.
    if (n_ - at_ < sizeof v) return false;
    std::memcpy(&v, p_ + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  bool Bytes(std::vector<unsigned char>& b, std::size_t n) {
    if (n_ - at_ < n) return false;
    b.assign(p_ + at_, p_ + at_ + n);
    at_ += n;
    return true;
  }
  bool done() const { return at_ == n_; }

 private:
  const unsigned char* p_;
  std::size_t n_;
  std::size_t at_ = 0;
};

}  // namespace

std::vector<unsigned char> NavMeshData::Serialize() const {
  std::vector<unsigned char> out;
  Writer w(out);
  w.Put(kMagic);
  w.Put(kFormat);
  w.Put(inputHash);
  w.Put(origin);
  w.Put(tileWidth);
  w.Put(tileHeight);
  w.Put(maxTiles);
  w.Put(maxPolys);
  w.Put(polygonCount);
  w.Put(static_cast<std::uint32_t>(tiles.size()));
  for (const auto& t : tiles) {
    w.Put(static_cast<std::uint32_t>(t.size()));
    w.Bytes(t);
  }
  w.Put(Checksum(out.data(), out.size()));
  return out;
}

std::shared_ptr<const NavMeshData> NavMeshData::Deserialize(const std::vector<unsigned char>& bytes,
                                                            std::string* error) {
  auto fail = [&](const char* why) -> std::shared_ptr<const NavMeshData> {
    if (error) *error = why;
    return nullptr;
  };
  // Below 12 bytes (4 of magic, 8 of checksum) the subtraction for `body` could wrap.
  if (bytes.size() < sizeof kMagic + sizeof(std::uint64_t)) return fail("file too short");
  const std::size_t body = bytes.size() - sizeof(std::uint64_t);
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, sizeof stored);
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return fail("not a navigation cache");
  if (Checksum(bytes.data(), body) != stored) return fail("checksum mismatch");

  Reader r(bytes.data(), body);
  char magic[4];
  std::uint32_t format = 0, tileCount = 0;
  auto data = std::make_shared<NavMeshData>();
  if (!r.Get(magic) || !r.Get(format)) return fail("truncated header");
  if (format != kFormat) return fail("unknown format version");
  if (!r.Get(data->inputHash) || !r.Get(data->origin) || !r.Get(data->tileWidth) ||
      !r.Get(data->tileHeight) || !r.Get(data->maxTiles) || !r.Get(data->maxPolys) ||
      !r.Get(data->polygonCount) || !r.Get(tileCount))
    return fail("truncated header");
  // Install sets the Detour mesh up for maxTiles, so more tiles than that could not be added.
  if (tileCount == 0 || data->maxTiles <= 0 || tileCount > std::uint32_t(data->maxTiles))
    return fail("bad tile count");
  data->tiles.resize(tileCount);
  for (auto& t : data->tiles) {
    std::uint32_t size = 0;
    if (!r.Get(size) || size == 0 || size > kMaxTileBytes || !r.Bytes(t, size))
      return fail("truncated tile");
  }
  if (!r.done()) return fail("trailing bytes");
  return data;
}

}  // namespace ghast
