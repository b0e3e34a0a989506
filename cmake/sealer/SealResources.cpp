// Build-time tool: seals every given file into one generated C++ source that the shared-code
// library compiles. Usage: SealResources <output.cpp> [<file> | --folder <prefix> <folder>]...
// A plain file is named after its file name ("score.csd" -> "score_csd_sealed"); every file below
// a folder keeps its relative path behind the prefix ("factory/" + "KICK/Kick 01.wav" + "_sealed").
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "model/ResourceKeystream.h"

namespace
{
struct Sealed
{
    std::string name;
    std::vector<uint8_t> bytes;
};

std::string resourceName(const std::string& path)
{
    auto fileName = path.substr(path.find_last_of("/\\") + 1);
    for (auto& ch : fileName)
        if (! std::isalnum((unsigned char) ch))
            ch = '_';
    return fileName + "_sealed";
}

uint64_t fnv1a(const std::string& name, const std::vector<uint8_t>& content)
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h](uint8_t b) { h = (h ^ b) * 0x100000001b3ull; };
    for (auto ch : name)
        add((uint8_t) ch);
    for (auto b : content)
        add(b);
    return h;
}

bool seal(const std::string& path, const std::string& name, Sealed& result)
{
    std::ifstream in(path, std::ios::binary);
    if (! in)
        return false;
    const std::vector<uint8_t> plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    uLongf compressedSize = compressBound((uLong) plain.size());
    std::vector<uint8_t> compressed(compressedSize);
    if (compress2(compressed.data(), &compressedSize, plain.data(), (uLong) plain.size(), 9) != Z_OK)
        return false;
    compressed.resize(compressedSize);

    result.name = name;
    const auto seed = fnv1a(result.name, plain);

    // Seed, then the scrambled payload: the plain size (the size of the reader's block) and the zlib stream.
    result.bytes.assign(8, 0);
    quillon::ResourceKeystream::writeSeed(seed, result.bytes.data());
    const auto n = (uint32_t) plain.size();
    for (int i = 0; i < 4; ++i)
        result.bytes.push_back((uint8_t) (n >> (8 * i)));
    result.bytes.insert(result.bytes.end(), compressed.begin(), compressed.end());
    quillon::ResourceKeystream(seed).apply(result.bytes.data() + 8, result.bytes.size() - 8);
    return true;
}
// Bytes as string literals: compilers read a long literal far faster (and with far less memory)
// than a brace list of numbers, which matters once the factory samples are sealed too. Octal
// escapes always take three digits so that a following digit is never read into them.
void writeStringLiteral(std::ostringstream& out, const std::vector<uint8_t>& bytes)
{
    constexpr std::size_t bytesPerLine = 64;
    if (bytes.empty())
        out << "\n    \"\"";
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i % bytesPerLine == 0)
            out << (i == 0 ? "\n    \"" : "\"\n    \"");
        const auto b = bytes[i];
        if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?')
            out << (char) b;
        else
        {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", (unsigned) b);
            out << escaped;
        }
    }
    if (! bytes.empty())
        out << "\"";
}

std::string quoted(const std::string& text)
{
    std::ostringstream out;
    writeStringLiteral(out, std::vector<uint8_t>(text.begin(), text.end()));
    auto literal = out.str();
    return literal.substr(literal.find('"'));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: SealResources <output.cpp> <file>...\n");
        return 2;
    }

    // (path, resource name) of every file to seal.
    std::vector<std::pair<std::string, std::string>> inputs;
    for (int i = 2; i < argc; ++i)
    {
        if (std::string(argv[i]) != "--folder")
        {
            inputs.emplace_back(argv[i], resourceName(argv[i]));
            continue;
        }
        if (i + 2 >= argc)
        {
            std::fprintf(stderr, "SealResources: --folder needs a prefix and a folder\n");
            return 2;
        }
        const std::string prefix = argv[i + 1];
        const std::filesystem::path folder = argv[i + 2];
        i += 2;
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; ! error && it != end;
             it.increment(error))
            if (it->is_regular_file())
                files.push_back(it->path());
        if (error || files.empty())
        {
            std::fprintf(stderr, "SealResources: cannot list %s, or it holds no file\n", folder.string().c_str());
            return 1;
        }
        for (const auto& file : files)
            inputs.emplace_back(file.string(), prefix + file.lexically_relative(folder).generic_string() + "_sealed");
    }

    std::vector<Sealed> resources;
    for (const auto& [path, name] : inputs)
    {
        Sealed s;
        if (! seal(path, name, s))
        {
            std::fprintf(stderr, "SealResources: cannot read or compress %s\n", path.c_str());
            return 1;
        }
        resources.push_back(std::move(s));
    }
    std::sort(resources.begin(), resources.end(), [](const Sealed& a, const Sealed& b) { return a.name < b.name; });
    for (std::size_t r = 1; r < resources.size(); ++r)
    {
        if (resources[r].name == resources[r - 1].name)
        {
            std::fprintf(stderr, "SealResources: two files are both named %s\n", resources[r].name.c_str());
            return 1;
        }
    }

    std::ostringstream out;
    out << "// Generated by SealResources. Do not edit.\n#include \"model/EmbeddedResources.h\"\n\n"
        << "namespace quillon::detail\n{\n";
    for (std::size_t r = 0; r < resources.size(); ++r)
    {
        out << "static const unsigned char resource" << r << "[] =";
        writeStringLiteral(out, resources[r].bytes);
        out << ";\n\n";
    }
    out << "extern const EmbeddedResource sealedResourceTable[] = {\n";
    for (std::size_t r = 0; r < resources.size(); ++r)
        out << "    { " << quoted(resources[r].name) << ", resource" << r << ", " << resources[r].bytes.size()
            << " },\n";
    out << "    { nullptr, nullptr, 0 },\n};\n\nextern const int sealedResourceCount = " << resources.size()
        << ";\n} // namespace quillon::detail\n";

    const auto text = out.str();
    std::ifstream existing(argv[1], std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
    if (old != text)
    {
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file << text;
        if (! file)
        {
            std::fprintf(stderr, "SealResources: cannot write %s\n", argv[1]);
            return 1;
        }
    }
    return 0;
}
