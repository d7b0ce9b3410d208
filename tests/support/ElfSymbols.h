#pragma once
// The dynamic symbols and needed libraries of a shared library file, read from its ELF
// sections: what a module exports and what it needs from the system when loaded.
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

struct TElfSymbols {
    std::set<std::string> Defined;       // defined dynamic symbols
    std::set<std::string> NonFunctions;  // defined ones that are not functions
    std::vector<std::string> Needed;     // DT_NEEDED libraries
};

inline TElfSymbols ReadDynamicSymbols(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TElfSymbols out;
    if (data.size() < sizeof(Elf64_Ehdr)) return out;
    const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(data.data());
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_ident[EI_CLASS] != ELFCLASS64)
        return out;
    const auto* sh = reinterpret_cast<const Elf64_Shdr*>(data.data() + eh->e_shoff);
    for (int i = 0; i < eh->e_shnum; ++i) {
        const char* strtab = data.data() + sh[sh[i].sh_link].sh_offset;
        if (sh[i].sh_type == SHT_DYNSYM) {
            const auto* sym = reinterpret_cast<const Elf64_Sym*>(data.data() + sh[i].sh_offset);
            for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Sym); ++k) {
                if (sym[k].st_shndx == SHN_UNDEF || sym[k].st_name == 0) continue;
                std::string name = strtab + sym[k].st_name;
                out.Defined.insert(name);
                if (ELF64_ST_TYPE(sym[k].st_info) != STT_FUNC) out.NonFunctions.insert(name);
            }
        } else if (sh[i].sh_type == SHT_DYNAMIC) {
            const auto* dyn = reinterpret_cast<const Elf64_Dyn*>(data.data() + sh[i].sh_offset);
            for (size_t k = 0; k < sh[i].sh_size / sizeof(Elf64_Dyn); ++k)
                if (dyn[k].d_tag == DT_NEEDED) out.Needed.push_back(strtab + dyn[k].d_un.d_val);
        }
    }
    return out;
}
