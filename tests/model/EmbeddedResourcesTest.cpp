/*
 * Looks up resources built into the program by name, unpacks them and compares the result with the
 * source file on disk. It also feeds the reader null, tiny and cut-off input, and checks that the
 * table behind the lookup is sorted.
 */
#include <gtest/gtest.h>

#include "model/EmbeddedResources.h"

namespace
{
// A file that cannot be loaded gives an empty block, not an error, so a caller has to check the
// size before it trusts a comparison.
juce::MemoryBlock sourceFile(const char* name)
{
    juce::MemoryBlock bytes;
    juce::File(KORVANTA_SOURCE_DIR).getChildFile("resources").getChildFile(name).loadFileAsData(bytes);
    return bytes;
}

// The output block starts with nine old bytes, so each test also shows that the reader replaces
// what the block held, even when it has nothing to deliver.
juce::MemoryBlock read(const void* data, int size)
{
    juce::MemoryBlock out;
    out.append("left over", 9);
    quillon::readEmbeddedResource(out, data, size);
    return out;
}
} // namespace

TEST(EmbeddedResources, TheOrchestraTemplateReadsBackByteForByte)
{
    const auto* resource = quillon::findEmbeddedResource("score_csd_sealed");
    ASSERT_NE(resource, nullptr);

    const auto plain = sourceFile("score.csd");
    // Without this check a missing source file would leave an empty block, which a reader that
    // returns nothing would match.
    ASSERT_GT(plain.getSize(), 1000u);

    const auto first = read(resource->data, resource->size);
    EXPECT_EQ(first, plain);
    // Reading again must give the same bytes, so unpacking may not alter the stored data.
    EXPECT_EQ(read(resource->data, resource->size), first);
    EXPECT_EQ(quillon::readEmbeddedResource("score_csd_sealed"), plain);

    // Stored scrambled and compressed: the plain text is not in the program.
    const juce::MemoryBlock sealed(resource->data, (size_t) resource->size);
    EXPECT_LT(sealed.getSize(), plain.getSize());
    EXPECT_EQ(sealed.toString().indexOf("CsoundSynthesizer"), -1);
}

TEST(EmbeddedResources, ShortMissingAndCutResources)
{
    const auto* resource = quillon::findEmbeddedResource("score_csd_sealed");
    ASSERT_NE(resource, nullptr);
    const auto plain = sourceFile("score.csd");

    struct Case
    {
        const char* name;
        const void* data;
        int size;
    };
    // Up to and including 12 bytes there is nothing to unpack, so the result is empty. The null
    // case claims 100 bytes, which a check of the size alone would let through.
    const Case emptyCases[] = {
        { "null", nullptr, 100 },
        { "no bytes", resource->data, 0 },
        { "seed only", resource->data, 8 },
        { "eleven bytes", resource->data, 11 },
        { "exactly twelve bytes", resource->data, 12 },
    };
    for (const auto& c : emptyCases)
        EXPECT_TRUE(read(c.data, c.size).isEmpty()) << c.name;

    // A cut stream gives the plain bytes up to the cut.
    for (int keep : { resource->size / 2, resource->size - 20, resource->size * 3 / 4 })
    {
        const auto cut = read(resource->data, keep);
        EXPECT_GT(cut.getSize(), 0u) << keep;
        EXPECT_LT(cut.getSize(), plain.getSize()) << keep;
        EXPECT_EQ(std::memcmp(cut.getData(), plain.getData(), cut.getSize()), 0) << keep;
    }

    EXPECT_EQ(quillon::findEmbeddedResource("no_such_resource_sealed"), nullptr);
    EXPECT_TRUE(quillon::readEmbeddedResource("no_such_resource_sealed").isEmpty());
}

TEST(EmbeddedResources, TheTableListsEverySealedFileByName)
{
    ASSERT_GT(quillon::numEmbeddedResources(), 0);
    const auto* table = quillon::embeddedResources();
    for (int i = 0; i < quillon::numEmbeddedResources(); ++i)
    {
        const juce::String name(table[i].name);
        EXPECT_TRUE(name.endsWith("_sealed")) << name;
        EXPECT_GE(table[i].size, 12) << name;
        // Compares addresses: the lookup hands out the table's own entry, not a copy.
        EXPECT_EQ(quillon::findEmbeddedResource(name), &table[i]);
        // Strictly ascending names also rule out duplicates, since two equal names would compare
        // as 0.
        if (i > 0)
            EXPECT_LT(juce::String(table[i - 1].name).compare(name), 0);
    }
}
