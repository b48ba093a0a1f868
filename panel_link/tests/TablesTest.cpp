// The relay's tables and constants as the panel sees them: through the library loaded by name.
#include "VKP417DLL.h"

#include <cstddef>
#include <dlfcn.h>
#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::u16string text(const char16_t* value) { return value ? std::u16string(value) : u"<null>"; }

// The library's documented exports (VKP417DLL.h), all of them and nothing else.
const std::set<std::string> kDocumentedExports = {
    "dll_comOpen",    "dll_comReOpen",       "dll_comClose",   "dll_IsComOpen",      "dll_SetTimeOuts",
    "dll_Function03", "dll_Function03_mult", "dll_Function06", "dll_SetMessageHook", "dll_SetTraceHook",
    "dll_SetRs485Mode", "dll_comAbort", "dll_Probe03", "dll_nMeasureInfo", "dll_nErrInfo", "dll_nVerDll", "dll_nVerMinor",
    "dll_nVerMajor", "dll_nVerDevAdr", "dll_hWnd"};

// The type information of a function type ("_ZTIF…", its name "_ZTSF…"): UndefinedBehaviorSanitizer's
// function check emits it, visible, for the exports' own signatures in a sanitizer build. It names no class
// of ours; a leaked internal shows as "_ZN…" or as the type information of its class ("_ZTI9PanelPort").
bool functionTypeInfo(const std::string& name) {
    return name.starts_with("_ZTIF") || name.starts_with("_ZTSF");
}

// Every symbol the dynamic linker can find in the 64-bit ELF file at `path`: the defined global and weak
// entries of its dynamic symbol table with default or protected visibility. Empty when the file is no such
// ELF file, which the caller's check against the documented list then reports.
std::set<std::string> exportedSymbols(const char* path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr))
        return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    if (std::string_view(image.data(), SELFMAG) != ELFMAG || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_shoff + std::size_t{header->e_shnum} * sizeof(Elf64_Shdr) > image.size())
        return names;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr& table = sections[i];
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= header->e_shnum)
            continue;
        const Elf64_Shdr& strings = sections[table.sh_link];
        if (table.sh_offset + table.sh_size > image.size() ||
            strings.sh_offset + strings.sh_size > image.size())
            continue;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + table.sh_offset);
        for (std::size_t k = 1; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
            const Elf64_Sym& symbol = symbols[k];
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            const unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size ||
                (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE) ||
                (visibility != STV_DEFAULT && visibility != STV_PROTECTED))
                continue;
            const std::string name(image.data() + strings.sh_offset + symbol.st_name);
            if (!functionTypeInfo(name))
                names.insert(name);
        }
    }
    return names;
}

TEST(DeviceTables, EveryExportIsFoundByItsName) {
    void* library = ::dlopen(VKP417DLL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const std::string& name : kDocumentedExports)
        EXPECT_NE(::dlsym(library, name.c_str()), nullptr) << name;
    ::dlclose(library);
}

// Internals (the port, the master, the frames, the shared serial code) stay hidden: the dynamic symbol table
// holds the documented exports and nothing else.
TEST(DeviceTables, OnlyTheDocumentedExportsAreVisible) {
    EXPECT_EQ(exportedSymbols(VKP417DLL_PATH), kDocumentedExports);
}

TEST(DeviceTables, VersionConstants) {
    EXPECT_EQ(dll_nVerDll, 14u);
    EXPECT_EQ(dll_nVerMinor, 20u);
    EXPECT_EQ(dll_nVerMajor, 50u);
    EXPECT_EQ(dll_nVerDevAdr, 203u);
    EXPECT_EQ(dll_hWnd, nullptr);
}

TEST(DeviceTables, NoNullTextsAndAlarmNumbersFollowTheRows) {
    EXPECT_EQ(std::size(dll_nMeasureInfo), 46u);
    EXPECT_EQ(std::size(dll_nErrInfo), 32u);
    for (const auto& row : dll_nMeasureInfo) {
        EXPECT_TRUE(row.wCode && row.wUnit && row.wName);
        EXPECT_TRUE(row.nDivisor == 1 || row.nDivisor == 10 || row.nDivisor == 100);
    }
    for (std::size_t i = 0; i < std::size(dll_nErrInfo); ++i) {
        const auto& row = dll_nErrInfo[i];
        EXPECT_TRUE(row.wNumber && row.wUnit && row.wCode && row.wName) << i;
        const std::string number = std::to_string(i + 1);
        EXPECT_EQ(text(row.wNumber), std::u16string(number.begin(), number.end()));
    }
}

TEST(DeviceTables, MeasurementRows) {
    struct Case {
        int row, divisor;
        std::u16string code, unit, name;
    };
    const Case cases[] = {
        {0, 10, u"iF1", u"А", u"Действующее значение фазного тока Ф1"},
        {11, 10, u"iPE", u"А", u"Ток перегрузки (средний по фазам)"},
        {12, 1, u"tPU", u"с", u"Время пуска"},
        {23, 10, u"FFF", u"Гц", u"Частота сети"},
        {27, 10, u"rid", u"МОм", u"Сопротивление изоляции"},
        {28, 1, u"dt1", u"*\u0421", u"Температура датчика 1"},
        {29, 1, u"dt2", u"*\u0421", u"Температура датчика 2"},
        {30, 1, u"", u"%", u"Нагрев"},
        {31, 100, u"", u"кВА", u"Полная мощность"},
        {33, 100, u"", u"кВАр", u"Реактивная мощность"},
        {43, 100, u"", u"", u"Фаза 1 Косинус Фи"},
        {45, 100, u"", u"", u"Фаза 3 Косинус Фи"},
    };
    for (const Case& c : cases) {
        const auto& row = dll_nMeasureInfo[c.row];
        SCOPED_TRACE(c.row);
        EXPECT_EQ(row.nDivisor, c.divisor);
        EXPECT_EQ(text(row.wCode), c.code);
        EXPECT_EQ(text(row.wUnit), c.unit);
        EXPECT_EQ(text(row.wName), c.name);
    }
}

TEST(DeviceTables, AlarmRows) {
    struct Case {
        int row, reg, divisor;
        std::u16string unit, code, name;
    };
    const Case cases[] = {
        {0, 300, 10, u"А", u"Ai^", u"максимальный ток фазы"},
        {2, 302, 10, u"А", u"A\u0030i", u"Замыкание на землю"},
        {3, 303, 0, u"%", u"Aci", u"По превышению кратности"},
        {8, 308, 0, u"", u"AU\u0427", u"Чередование фаз"},
        {10, 310, 0, u"В", u"AU=", u"Минимальное линейное напряж."},
        {13, 313, 10, u"МОм", u"Ari", u"Изоляция обмоток"},
        {14, 0, 0, u"", u"Adu", u"Дистанционное управление"},
        {17, 0, 0, u"*C", u"At1", u"Порог температуры датчика 1"},
        {18, 0, 0, u"*C", u"At2", u"Порог температуры датчика 2"},
        {19, 0, 0, u"", u"ES1", u"К.З. датчика 1"},
        {24, 0, 0, u"", u"EEP", u"Повреждение EEPROM"},
        {25, 0, 0, u"", u"---", u"---"},
        {30, 0, 0, u"", u"---", u"---"},
        {31, 0, 0, u"", u"id1,2", u"Пуска не будет"},
    };
    for (const Case& c : cases) {
        const auto& row = dll_nErrInfo[c.row];
        SCOPED_TRACE(c.row);
        EXPECT_EQ(row.nRegister, c.reg);
        EXPECT_EQ(row.nDivisor, c.divisor);
        EXPECT_EQ(text(row.wUnit), c.unit);
        EXPECT_EQ(text(row.wCode), c.code);
        EXPECT_EQ(text(row.wName), c.name);
    }
    for (int row = 0; row <= 13; ++row)
        EXPECT_EQ(dll_nErrInfo[row].nRegister, 300 + row);
    // The look-alike letters, unit by unit.
    EXPECT_EQ(dll_nErrInfo[17].wUnit[1], u'C');
    EXPECT_EQ(dll_nMeasureInfo[28].wUnit[1], char16_t{0x0421});
    EXPECT_EQ(dll_nErrInfo[8].wCode[2], char16_t{0x0427});
    EXPECT_EQ(dll_nErrInfo[2].wCode[1], u'0');
}

} // namespace
