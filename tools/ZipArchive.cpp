/*
 * Opens a zip archive held in memory and unpacks single members on request. The constructor lists
 * the whole directory and passes each member through CheckMember, so an archive with one bad name
 * or excessive size is refused before any content is read. Read then holds the unpacked data to
 * the size the directory stated, which is what makes those early checks binding.
 */
#include "ZipArchive.h"

#include <zip.h>

#include <memory>

#include "ImportedBook.h"

namespace ebook::tool {

namespace {

// The text belongs to the error, so it is copied before the error is released. Callers must not
// release it again.
std::string ZipErrorText(zip_error_t* error) {
  const std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Refuses a member that would unpack outside the folder or past the bounds.
void CheckMember(const ZipMember& m, std::uint64_t& total) {
  // A folder's closing "/" is dropped first, so "img/" is checked as "img".
  const std::string name = m.folder ? m.name.substr(0, m.name.size() - 1) : m.name;
  if (!IsInsidePath(name))
    throw ImportError("the archive holds '" + m.name +
                      "', a name that leaves it (an absolute name or \"..\"); nothing was written");
  // Dividing avoids the overflow that multiplying storedSize could cause. A member of exactly
  // kMaxRatio times its stored size passes.
  if (m.size > kRatioFreeBytes && m.size / kMaxRatio > m.storedSize)
    throw ImportError("'" + m.name + "' would unpack to " + std::to_string(m.size) +
                      " bytes from " + std::to_string(m.storedSize) +
                      ": the archive is a zip bomb or damaged");
  total += m.size;
  // The member's own size is tested as well because the sum can wrap: a total of 10 plus a claimed
  // 2^64-1 gives 9.
  if (m.size > kMaxImportedBytes || total > kMaxImportedBytes)
    throw ImportError("the archive would unpack to more than " +
                      std::to_string(kMaxImportedBytes >> 20) + " MB");
}

}  // namespace

ZipArchive::ZipArchive(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip neither copies nor frees it.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) throw ImportError("cannot read the archive: " + ZipErrorText(&error));
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    // The archive takes over the source only when opening succeeds.
    zip_source_free(source);
    throw ImportError("not a zip archive (" + ZipErrorText(&error) + ")");
  }
  zip_error_fini(&error);
  archive_ = archive;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > kMaxImportedFiles) {
    zip_discard(archive);
    throw ImportError("the archive holds more than " + std::to_string(kMaxImportedFiles) +
                      " files");
  }
  std::uint64_t total = 0;
  try {
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        throw ImportError("the archive's directory is damaged");
      ZipMember m;
      m.name = st.name;
      m.index = static_cast<std::uint64_t>(i);
      // A size the directory does not give counts as 0, so Read refuses the member if it yields
      // even one byte.
      m.size = st.valid & ZIP_STAT_SIZE ? st.size : 0;
      m.storedSize = st.valid & ZIP_STAT_COMP_SIZE ? st.comp_size : 0;
      m.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
      m.folder = !m.name.empty() && m.name.back() == '/';
      CheckMember(m, total);
      members_.push_back(std::move(m));
    }
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the archive is closed here.
    zip_discard(archive);
    throw;
  }
}

ZipArchive::~ZipArchive() { zip_discard(static_cast<zip_t*>(archive_)); }

// Of several members with the same name, the first in directory order is returned.
const ZipMember* ZipArchive::Find(const std::string& name) const {
  for (const ZipMember& m : members_)
    if (m.name == name) return &m;
  return nullptr;
}

std::string ZipArchive::Read(const ZipMember& member) const {
  if (member.encrypted)
    throw ImportError("'" + member.name + "' is encrypted; ebook-tool does not remove protection");
  zip_t* archive = static_cast<zip_t*>(archive_);
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, member.index, 0),
                                                         zip_fclose);
  if (!file) throw ImportError("cannot read '" + member.name + "': " + zip_strerror(archive));
  // One byte more than the header says, to catch a member that lies.
  std::string content(member.size + 1, '\0');
  std::uint64_t done = 0;
  // A read may return less than asked for, so it repeats until the end or a full buffer. For a
  // stated size of 10 the buffer holds 11: a member of 9 or of 11 bytes and more fails the
  // comparison below.
  while (done < content.size()) {
    const zip_int64_t got = zip_fread(file.get(), content.data() + done, content.size() - done);
    if (got < 0)
      throw ImportError("'" + member.name + "' is damaged: " + zip_file_strerror(file.get()));
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
  }
  if (done != member.size)
    throw ImportError("'" + member.name + "' is damaged: it does not unpack to its stated size");
  content.resize(done);
  return content;
}

}  // namespace ebook::tool
