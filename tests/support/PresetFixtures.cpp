/*
 * Produces the input that preset import tests read: EXS chunks, gzip data and drum-rack XML, with
 * helpers to write it to disk and to catch the error a parse throws. In ExsWriter, zone, group and
 * sample each lay out a data block and pass it to chunk, which appends a header and the data to
 * one growing string. Chunks therefore stand in call order, and each call returns the writer so
 * that calls can be chained.
 */
#include "support/PresetFixtures.h"

#include <cstdio>
#include <fstream>

#include <zlib.h>

#include "kits/import/ParseError.h"

namespace quillon::test
{
// An empty magic picks the one that matches the byte order. Passing one explicitly lets a test
// pair a byte order with a different magic.
ExsWriter::ExsWriter(bool bigEndianIn, std::string magicIn)
    : bigEndian(bigEndianIn), magic(magicIn.empty() ? (bigEndianIn ? "SOBT" : "TBOS") : std::move(magicIn))
{
}

// Overwrites four bytes that must already exist in the string. 0x01020304 becomes 01 02 03 04 in
// big-endian order and 04 03 02 01 otherwise.
void ExsWriter::put32(std::string& to, std::size_t at, std::uint32_t value) const
{
    for (int i = 0; i < 4; ++i)
    {
        const auto shift = bigEndian ? 24 - 8 * i : 8 * i;
        to[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
    }
}

// The header is 84 bytes: kind at 3, size at 4, magic at 16 and up to 64 bytes of name from 20.
// sizeField is written as given and not checked against the data, so a test can build a chunk that
// lies about its size. The magic needs at least four characters, since a shorter one would shrink
// the header.
ExsWriter& ExsWriter::chunk(std::uint8_t kindAndFlags, std::uint32_t sizeField, const std::string& data,
                            const std::string& name)
{
    std::string header(84, '\0');
    header[3] = static_cast<char>(kindAndFlags);
    put32(header, 4, sizeField);
    header.replace(16, 4, magic.substr(0, 4));
    header.replace(20, std::min<std::size_t>(name.size(), 64), name.substr(0, 64));
    content += header;
    content += data;
    return *this;
}

ExsWriter& ExsWriter::zone(const ZoneChunk& z)
{
    // Bytes not set below stay zero. Negative values keep their two's complement bits: a group of
    // -1 is written as four 0xFF bytes.
    std::string data(96, '\0');
    data[0] = static_cast<char>(z.flags);
    data[1] = static_cast<char>(z.rootKey);
    data[2] = static_cast<char>(z.fineCents);
    data[3] = static_cast<char>(z.pan);
    data[4] = static_cast<char>(z.levelDb);
    data[6] = static_cast<char>(z.lowKey);
    data[7] = static_cast<char>(z.highKey);
    data[9] = static_cast<char>(z.lowVelocity);
    data[10] = static_cast<char>(z.highVelocity);
    put32(data, 12, static_cast<std::uint32_t>(z.start));
    put32(data, 16, static_cast<std::uint32_t>(z.end));
    data[80] = static_cast<char>(z.coarse);
    put32(data, 88, static_cast<std::uint32_t>(z.group));
    put32(data, 92, static_cast<std::uint32_t>(z.sample));
    return chunk(1, 96, data, z.name);
}

ExsWriter& ExsWriter::group(std::int8_t levelDb, std::uint8_t choke)
{
    std::string data(8, '\0');
    data[0] = static_cast<char>(levelDb);
    data[4] = static_cast<char>(choke);
    return chunk(2, 8, data, "Group");
}

ExsWriter& ExsWriter::sample(const std::string& name, const std::string& folder, const std::string& file)
{
    // The folder has the 256 bytes from 80 to 335 and the file name the 256 from 336. A longer
    // folder would be partly overwritten by the file name.
    std::string data(336 + 256, '\0');
    data.replace(80, folder.size(), folder);
    data.replace(336, file.size(), file);
    return chunk(3, static_cast<std::uint32_t>(data.size()), data, name);
}

std::string gzipped(const std::string& text)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH can write
    // everything; the string is then cut to the bytes produced.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

bool writeBytes(const juce::File& file, const std::string& bytes)
{
    // A plain stream into a new file: the framework's stream deletes the file for no bytes and
    // syncs it to disk, and truncating a file in place makes ext4 flush it; either makes
    // thousands of fixtures crawl.
    file.getParentDirectory().createDirectory();
    std::remove(file.getFullPathName().toRawUTF8());
    std::ofstream out(file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Asked after close, so an error while flushing the last bytes counts too.
    return ! out.fail();
}

std::string parseFailure(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const kitimport::ParseError& error)
    {
        return error.message;
    }
    return "no error";
}

std::string drumRackXml(const std::string& pads)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ableton MajorVersion=\"5\">\n<GroupDevicePreset>\n"
           "<Device><DrumGroupDevice/></Device>\n<BranchPresets>\n"
           + pads + "</BranchPresets>\n</GroupDevicePreset>\n</Ableton>\n";
}
} // namespace quillon::test
