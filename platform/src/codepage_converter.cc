// The converter runs on glibc's iconv. iconv stops at the first character it
// cannot convert; the loops below put the replacement in its place and go on,
// so that a conversion always covers the whole text.
#include "platform/codepage_converter.h"

#include <errno.h>
#include <iconv.h>

#include <bit>
#include <cstring>

namespace platform {
namespace {

struct CodePageName {
  uint32_t code_page;
  const char* iconv_name;
};

// Every code page with a counterpart in glibc.
constexpr CodePageName kNames[] = {
    {437, "CP437"},         {737, "CP737"},          {775, "CP775"},
    {850, "CP850"},         {852, "CP852"},          {855, "CP855"},
    {857, "CP857"},         {860, "CP860"},          {861, "CP861"},
    {862, "CP862"},         {863, "CP863"},          {864, "CP864"},
    {865, "CP865"},         {866, "CP866"},          {869, "CP869"},
    {874, "WINDOWS-874"},   {932, "CP932"},          {936, "CP936"},
    {949, "CP949"},         {950, "CP950"},          {1250, "CP1250"},
    {1251, "CP1251"},       {1252, "CP1252"},        {1253, "CP1253"},
    {1254, "CP1254"},       {1255, "CP1255"},        {1256, "CP1256"},
    {1257, "CP1257"},       {1258, "CP1258"},        {1361, "JOHAB"},
    {10000, "MACINTOSH"},   {10007, "MAC-CYRILLIC"}, {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},      {20127, "ASCII"},        {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},   {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},   {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},   {28600, "ISO-8859-10"},
    {28601, "ISO-8859-11"}, {28603, "ISO-8859-13"},  {28604, "ISO-8859-14"},
    {28605, "ISO-8859-15"}, {28606, "ISO-8859-16"},  {kCodePageUtf8, "UTF-8"},
};

const char* IconvName(uint32_t code_page) {
  for (const CodePageName& n : kNames) {
    if (n.code_page == code_page) return n.iconv_name;
  }
  return nullptr;
}

// The host's UTF-16 (char16_t units in memory order).
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Converts `in` completely, appending to `out`. `on_error` is called at an
// input position iconv refuses; it appends a replacement and returns how
// many input bytes to skip (0 stops the conversion).
template <typename OnError>
void ConvertAll(iconv_t cd, const char* in, std::size_t in_size, std::string* out,
                OnError on_error) {
  char* in_ptr = const_cast<char*>(in);
  std::size_t in_left = in_size;
  std::size_t used = out->size();
  out->resize(used + in_size * 2 + 16);
  bool flushing = false;
  while (true) {
    char* out_ptr = out->data() + used;
    std::size_t out_left = out->size() - used;
    const std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &out_ptr, &out_left)
                                   : iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int error = r == static_cast<std::size_t>(-1) ? errno : 0;
    used = out->size() - out_left;
    if (error == E2BIG) {
      out->resize(out->size() * 2);
      continue;
    }
    if (error == EILSEQ || error == EINVAL) {
      out->resize(used);
      const std::size_t skip = on_error(in_ptr, in_left, out);
      used = out->size();
      out->resize(used + in_left * 2 + 16);
      if (skip == 0 || skip > in_left) {
        in_left = 0;
      } else {
        in_ptr += skip;
        in_left -= skip;
      }
      continue;
    }
    if (error != 0) break;  // cannot happen with valid arguments
    if (flushing) break;
    flushing = true;  // hand out what a stateful code page still holds
  }
  out->resize(used);
}

void AppendUnit(std::string* out, char16_t unit) {
  char bytes[2];
  std::memcpy(bytes, &unit, 2);
  out->append(bytes, 2);
}

}  // namespace

bool IsCodePageSupported(uint32_t code_page) {
  const char* name = IconvName(code_page);
  return name != nullptr && Iconv(kUtf16, name).ok();
}

std::optional<std::u16string> CodePageToUtf16(uint32_t code_page, std::string_view bytes) {
  const char* name = IconvName(code_page);
  if (name == nullptr) return std::nullopt;
  Iconv cd(kUtf16, name);
  if (!cd.ok()) return std::nullopt;
  std::string units;
  ConvertAll(cd.get(), bytes.data(), bytes.size(), &units,
             [](const char*, std::size_t left, std::string* out) -> std::size_t {
               AppendUnit(out, kUndefinedByteCharacter);
               return left > 0 ? 1 : 0;
             });
  std::u16string text(units.size() / 2, u'\0');
  std::memcpy(text.data(), units.data(), text.size() * 2);
  return text;
}

std::optional<std::string> Utf16ToCodePage(uint32_t code_page, std::u16string_view text,
                                           bool* used_default) {
  if (used_default != nullptr) *used_default = false;
  const char* name = IconvName(code_page);
  if (name == nullptr) return std::nullopt;
  Iconv cd(name, kUtf16);
  if (!cd.ok()) return std::nullopt;
  std::string result;
  bool replaced = false;
  ConvertAll(cd.get(), reinterpret_cast<const char*>(text.data()), text.size() * 2, &result,
             [&replaced](const char* at, std::size_t left, std::string* out) -> std::size_t {
               out->push_back(kDefaultCharacter);
               replaced = true;
               if (left < 2) return 0;
               char16_t unit;
               std::memcpy(&unit, at, 2);
               // A refused surrogate pair is one character.
               if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
                 char16_t next;
                 std::memcpy(&next, at + 2, 2);
                 if (next >= 0xDC00 && next <= 0xDFFF) return 4;
               }
               return 2;
             });
  if (used_default != nullptr) *used_default = replaced;
  return result;
}

}  // namespace platform
