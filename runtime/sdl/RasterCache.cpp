#include "runtime/sdl/RasterCache.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/FileCalls.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'T', 'S', 'L', 'R', 'A', 'S', '0', '1'};
constexpr char kSuffix[] = ".argb";
constexpr std::uint32_t kMaxSide = 16384;  // larger than any output, so a damaged header cannot ask for gigabytes

// The header in front of the pixels; the pixel hash finds a file cut short or overwritten.
struct Header {
  char magic[8];
  std::uint32_t width, height;
  std::uint64_t svgHash, svgLength, pixelHash;
};
static_assert(sizeof(Header) == 40);

// Reads exactly n bytes or fails.
bool readAll(int fd, void* out, size_t n) {
  auto* p = static_cast<char*>(out);
  while (n > 0) {
    ssize_t got = ::read(fd, p, n);
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

// The cache's own files: "<16 hex>-<length>-<w>x<h>.argb", or its temporary "....argb.tmp<pid>-<n>".
bool isOwnEntry(std::string_view name) {
  auto digits = [&](std::string_view& s, bool hex, size_t exact = 0) {
    size_t n = 0;
    while (n < s.size() && (std::isdigit(static_cast<unsigned char>(s[n])) ||
                            (hex && s[n] >= 'a' && s[n] <= 'f')))
      ++n;
    const bool ok = n > 0 && (exact == 0 || n == exact);
    s.remove_prefix(n);
    return ok;
  };
  auto literal = [&](std::string_view& s, std::string_view text) {
    if (!s.starts_with(text)) return false;
    s.remove_prefix(text.size());
    return true;
  };
  std::string_view s = name;
  if (!(digits(s, true, 16) && literal(s, "-") && digits(s, false) && literal(s, "-") && digits(s, false) &&
        literal(s, "x") && digits(s, false) && literal(s, kSuffix)))
    return false;
  if (s.empty()) return true;
  return literal(s, ".tmp") && digits(s, false) && literal(s, "-") && digits(s, false) && s.empty();
}

}  // namespace

std::uint64_t contentHash(const void* data, size_t bytes) {
  // FNV-1a over 64-bit words, then the tail byte by byte: fast enough to check a full-screen image.
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t h = 0xcbf29ce484222325ull ^ bytes;
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * kPrime;
  return h;
}

RasterKey rasterKey(std::string_view svg, int width, int height) {
  return {contentHash(svg.data(), svg.size()), svg.size(), width, height};
}

std::string RasterKey::fileName() const {
  char name[80];
  std::snprintf(name, sizeof name, "%016llx-%llu-%dx%d%s", static_cast<unsigned long long>(svgHash),
                static_cast<unsigned long long>(svgLength), width, height, kSuffix);
  return name;
}

fs::path defaultCacheDir(std::string_view folder) {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return fs::path(cache) / folder;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  if (home && *home) return fs::path(home) / ".cache" / folder;
  return {};
}

RasterImage RasterCache::load(const RasterKey& key) const {
  RasterImage image;
  if (!enabled()) return image;
  const fs::path file = folder_ / key.fileName();
  // Never through a link, and never waiting on a FIFO or a device put under an entry's name.
  const int fd = openCloexec(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return image;
  struct stat st {};
  Header h{};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readAll(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
            h.width > 0 && h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide && h.svgHash == key.svgHash &&
            h.svgLength == key.svgLength;
  const size_t count = ok ? static_cast<size_t>(h.width) * h.height : 0;
  ok = ok && static_cast<size_t>(st.st_size) == sizeof h + count * 4;
  if (ok) {
    image.pixels.resize(count);
    ok = readAll(fd, image.pixels.data(), count * 4) && contentHash(image.pixels.data(), count * 4) == h.pixelHash;
  }
  if (ok) ::futimens(fd, nullptr);  // recently used: pruned last
  ::close(fd);
  if (!ok) return {};
  image.width = static_cast<int>(h.width);
  image.height = static_cast<int>(h.height);
  return image;
}

bool RasterCache::store(const RasterKey& key, const RasterImage& image) {
  if (!enabled() || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return false;
  const std::uint32_t* pixels = image.pixels.data();
  std::error_code ec;
  fs::create_directories(folder_, ec);
  static std::atomic<unsigned> serial{0};
  const fs::path file = folder_ / key.fileName();
  const fs::path temp =
      folder_ / (key.fileName() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)));
  const int fd = openCloexec(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
  if (fd < 0) return false;
  const size_t bytes = image.pixels.size() * 4;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = static_cast<std::uint32_t>(image.width);
  h.height = static_cast<std::uint32_t>(image.height);
  h.svgHash = key.svgHash;
  h.svgLength = key.svgLength;
  h.pixelHash = contentHash(pixels, bytes);
  // No fsync: a file lost or cut short by a crash fails its pixel hash and is rasterised again.
  bool ok = writeAll(fd, &h, sizeof h) && writeAll(fd, pixels, bytes);
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  if (ok) prune();
  return ok;
}

void RasterCache::prune() const {
  struct Entry {
    fs::path file;
    fs::file_time_type used;
    std::uintmax_t bytes;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    std::error_code fe;
    // Only what the cache wrote itself; whatever else is in the folder, links included, stays.
    if (!e.is_regular_file(fe) || e.is_symlink(fe) || !isOwnEntry(e.path().filename().native())) continue;
    Entry entry{e.path(), e.last_write_time(fe), e.file_size(fe)};
    if (fe) continue;
    total += entry.bytes;
    entries.push_back(std::move(entry));
  }
  if (total <= maxBytes_) return;
  // Oldest first, down to three quarters of the bound so that the next stores do not prune again.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  for (const Entry& e : entries) {
    if (total <= maxBytes_ / 4 * 3) break;
    std::error_code re;
    if (fs::remove(e.file, re)) total -= e.bytes;
  }
}

}  // namespace rt
