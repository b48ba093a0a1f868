/*
 * Loads plug-in libraries, looks their data up by symbol name and turns what it finds into owned
 * copies. scan() and versionNumbers() open a library for one look and let LoadedLibrary close it,
 * while bind() hands the open library to the reader, which closes it in unbind() or on
 * destruction. Texts and rows are copied while the library is still loaded, since the pointers
 * into it are of no use afterwards.
 */
#include "DeviceLibraryReader.h"

#include "DeviceLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed dlopen never reaches
// dlclose.
struct LibraryCloser {
    void operator()(void* handle) const { ::dlclose(handle); }
};
using LoadedLibrary = std::unique_ptr<void, LibraryCloser>;

LoadedLibrary load(const std::string& path) {
    return LoadedLibrary(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

// dlsym gives the address of the exported object: a number must be read through the pointer, an
// array starts at it. T must match the type the plug-in exports, because the cast cannot check it.
template <typename T> const T* datum(void* handle, const char* name) {
    return static_cast<const T*>(::dlsym(handle, name));
}

std::u16string textOrEmpty(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

ParameterRow copyRow(const _tagSTRUCT_PARAM& row) {
    ParameterRow copy{row.nReadOnly, row.nDivisor,           row.nAddress,          row.nMax,    row.nMin,
                      row.nDefault,  textOrEmpty(row.wName), textOrEmpty(row.wTag), std::nullopt};
    // A null description stays nullopt, which keeps it apart from a description that is present
    // but empty.
    if (row.wInfo)
        copy.info = std::u16string(row.wInfo);
    return copy;
}

DeviceVersion copyVersion(const _tagSTRUCT_DEVICE_VER& record) {
    DeviceVersion copy{record.nDeviceVersion, {}};
    if (record.pParams)
        for (std::int32_t i = 0; i < record.nParamCount; ++i)
            copy.rows.push_back(copyRow(record.pParams[i]));
    return copy;
}

// The directory order is unspecified, hence the sort. A folder that cannot be opened sets the
// error code instead of throwing, and the loop body never runs.
std::vector<std::filesystem::path> entriesByName(const std::string& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

} // namespace

DeviceLibraryReader::~DeviceLibraryReader() {
    unbind();
}

std::vector<_tagSTRUCT_LIB> DeviceLibraryReader::scan(const std::string& folder) {
    std::vector<_tagSTRUCT_LIB> found;
    for (const auto& entry : entriesByName(folder)) {
        const std::string fileName = entry.filename().string();
        if (fileName.starts_with('.'))
            continue;
        const LoadedLibrary library = load(entry.string());
        if (!library)
            continue;
        // The name is copied into the result here, before the library closes at the end of this
        // pass.
        if (const auto* name = datum<char16_t>(library.get(), DeviceLibrarySymbol::kLibNameLong))
            found.push_back({fileName, entry.string(), name});
    }
    return found;
}

std::vector<int> DeviceLibraryReader::versionNumbers(const std::string& path) {
    const LoadedLibrary library = load(path);
    if (!library)
        return {};
    const auto* count = datum<std::uint32_t>(library.get(), DeviceLibrarySymbol::kVerCount);
    const auto* records = datum<_tagSTRUCT_DEVICE_VER>(library.get(), DeviceLibrarySymbol::kDeviceVer);
    if (!count || !records)
        return {};
    std::vector<int> numbers;
    for (std::uint32_t i = 0; i < *count; ++i)
        numbers.push_back(records[i].nDeviceVersion);
    return numbers;
}

DeviceLibraryReader::Outcome DeviceLibraryReader::bind(const std::string& path) {
    unbind();
    LoadedLibrary library = load(path);
    if (!library)
        return Outcome::cannotLoad;
    void* handle = library.get();
    const auto* nameLong = datum<char16_t>(handle, DeviceLibrarySymbol::kLibNameLong);
    const auto* nameShort = datum<char16_t>(handle, DeviceLibrarySymbol::kLibNameShort);
    const auto* versionDll = datum<std::int32_t>(handle, DeviceLibrarySymbol::kVersionDll);
    const auto* versionAddress = datum<std::int32_t>(handle, DeviceLibrarySymbol::kVersionAddress);
    const auto* count = datum<std::uint32_t>(handle, DeviceLibrarySymbol::kVerCount);
    const auto* records = datum<_tagSTRUCT_DEVICE_VER>(handle, DeviceLibrarySymbol::kDeviceVer);
    if (!nameLong || !nameShort || !versionDll || !versionAddress || !count || !records)
        return Outcome::symbolMissing;
    // Filled only after all six symbols are found, so a failed bind leaves the empty contents that
    // unbind() made.
    contents_ = {nameLong, nameShort, *versionDll, *versionAddress, {}};
    for (std::uint32_t i = 0; i < *count; ++i)
        contents_.versions.push_back(copyVersion(records[i]));
    // Ownership moves to the reader only now; on the earlier returns the local LoadedLibrary
    // closes the library.
    handle_ = library.release();
    return Outcome::bound;
}

// Can be called repeatedly or with nothing bound: the handle is nulled after closing, so it is
// closed once.
void DeviceLibraryReader::unbind() {
    if (handle_)
        ::dlclose(handle_);
    handle_ = nullptr;
    contents_ = {};
}
