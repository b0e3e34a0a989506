/*
 * Checks how outsidexml treats XML from outside the program: which input it refuses and for what
 * reason, and that the trees it accepts match those of the framework's own parser. Most tests pass
 * a byte string through parseBytes with limits from limitsOf, and expect either a null root with a
 * reason or a root with an empty error. nested and base64Of generate input that sits exactly on a
 * limit or just past it. The rest covers Latin-1, the embedded presets and kits, single-line
 * writing and reading from disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/EmbeddedResources.h"
#include "support/OutsideXml.h"

namespace quillon::test
{
namespace
{
namespace reason = outsidexml::reason;

// Sets only the size cap and the encoding. Tests that need a tighter element or base64 limit
// change the returned value, and the other limits keep their defaults.
outsidexml::Limits limitsOf(std::size_t maxBytes, outsidexml::Encoding encoding = outsidexml::Encoding::utf8)
{
    outsidexml::Limits limits;
    limits.maxBytes = maxBytes;
    limits.encoding = encoding;
    return limits;
}

// Passes the length explicitly, so NUL bytes inside the string reach the parser instead of ending
// the input.
outsidexml::Document parseBytes(const std::string& bytes, const outsidexml::Limits& limits)
{
    return outsidexml::parse(bytes.data(), bytes.size(), limits);
}

// Opens every element before closing any: nested(2) gives "<a><a></a></a>".
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Since 37 is odd, the pattern runs through all 256 byte values before it repeats. The framework's
// encoding puts the byte count and a dot before the text, so base64Of(1025) starts with "1025.".
std::string base64Of(std::size_t bytes)
{
    juce::MemoryBlock block(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        block[i] = (char) (i * 37);
    return block.toBase64Encoding().toStdString();
}
} // namespace

TEST(OutsideXml, RefusesWhatTheParserMishandlesAndSaysWhy)
{
    // Large enough that the 300,000-deep case, 7 bytes a level or 2.1 MB, stays under it and must
    // be refused for its depth, not its size.
    const std::size_t maxBytes = 4 * 1024 * 1024;
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // A base64 character carries 6 bits, so "AAAA" holds 3 bytes: too few for a stated size of 4,
    // too many for a size of 1. Cases with NUL bytes give std::string a length, because a plain
    // literal would be cut at the first NUL; the UTF-16 one is 2 bytes of mark and 4 characters of
    // 2 bytes, 10 in all.
    const Case cases[] = {
        { "a base64 size below zero", "<ProjectState ProjectVersion=\"2\" base64:a=\"-1.\"/>", reason::badBase64 },
        { "a base64 size of 1.5 GB", "<r base64:a=\"1500000000.\"/>", reason::badBase64 },
        { "a base64 size past its text", "<r base64:a=\"4.AAAA\"/>", reason::badBase64 },
        { "base64 text past its size", "<r base64:a=\"1.AAAA\"/>", reason::badBase64 },
        { "a base64 size in more digits than any block", "<r base64:a=\"00000000001.AB\"/>", reason::badBase64 },
        { "a character outside base64", "<r base64:a=\"3.AB*D\"/>", reason::badBase64 },
        { "a base64 size above the cap", "<r base64:a=\"" + base64Of(1025) + "\"/>", reason::badBase64 },
        { "a deeper base64 attribute", "<r><s base64:b=\"-1.\"/></r>", reason::badBase64 },
        { "text after a processing instruction", "<KorvantaKit><?a?>b</KorvantaKit>", reason::processingInstruction },
        { "a processing instruction before the root", "<?xml version=\"1.0\"?><?a?><r/>",
          reason::processingInstruction },
        { "a second declaration", "<r><?xml version=\"1.0\"?></r>", reason::processingInstruction },
        { "a document type", "<!DOCTYPE r [<!ENTITY a \"&a;&a;\">]><r>&a;</r>", reason::doctype },
        { "a document type in a comment", "<r><!-- <!doctype r> --></r>", reason::doctype },
        { "a byte that is not UTF-8", "<i>\xff", reason::notUtf8 },
        { "a settings value cut in a byte that is not UTF-8", "<V n=\"\xff", reason::notUtf8 },
        { "an overlong form", "<r a=\"\xc0\xaf\"/>", reason::notUtf8 },
        { "a surrogate", "<r a=\"\xed\xa0\x80\"/>", reason::notUtf8 },
        { "a sequence cut short", "<r a=\"x\"/>\xe2\x82", reason::notUtf8 },
        { "above U+10FFFF", "<r a=\"\xf4\x90\x80\x80\"/>", reason::notUtf8 },
        { "UTF-16", std::string("\xff\xfe<\0r\0/\0>\0", 10), reason::notUtf8 },
        { "nested too deeply", nested(outsidexml::kMaxDepth + 1), reason::tooDeep },
        { "nested 300,000 deep", nested(300000), reason::tooDeep },
        { "larger than the cap", "<r>" + std::string(maxBytes, ' ') + "</r>", reason::tooLarge },
        { "a NUL inside", std::string("<r>\0</r>", 8), reason::notXml },
        { "empty", "", reason::notXml },
        { "only a declaration", "<?xml version=\"1.0\"?>", reason::notXml },
        { "an unclosed tag", "<r a=\"1\"", reason::notXml },
        // The parser ends a damaged tag early and reads the rest, a quoted "<?" too, as content.
        { "a '<' in a quoted value", "<r a=\"<\"/>", reason::notXml },
        { "an unclosed comment", "<r><!-- </r>", reason::notXml },
        { "a markup declaration", "<!ELEMENT r ANY><r/>", reason::notXml },
        { "not closed", "<r><s></r>", reason::notXml },
        { "text", "hello", reason::notXml },
    };
    auto limits = limitsOf(maxBytes);
    // One byte less than the base64Of(1025) case decodes to, so that case tests the exact edge.
    limits.maxBase64Bytes = 1024;
    for (const auto& c : cases)
    {
        const auto document = parseBytes(c.bytes, limits);
        // Every case runs even after one fails, and the streamed name tells which one it was.
        EXPECT_EQ(document.root, nullptr) << c.name;
        EXPECT_EQ(document.error, c.error) << c.name;
    }

    auto fewElements = limitsOf(4096);
    // The root counts towards the limit: r, a and b make 3 and pass, and c is the fourth and is
    // refused.
    fewElements.maxElements = 3;
    EXPECT_NE(parseBytes("<r><a/><b/></r>", fewElements).root, nullptr);
    EXPECT_EQ(parseBytes("<r><a/><b/><c/></r>", fewElements).error, reason::tooManyElements);
}

TEST(OutsideXml, ReadsGoodDocumentsAsTheFrameworkDoes)
{
    // Exactly as large as maxBase64Bytes below, which shows that the limit itself is still
    // allowed.
    const auto block = base64Of(1024);
    // Several of these resemble refused input but are well formed: a '>' inside quotes, unbalanced
    // tags inside a comment or CDATA, NULs after the root, and a base64 attribute with no dot. The
    // base64 document is used again below as good[4], so an entry added before it shifts that
    // index.
    const std::string good[] = {
        "<r a=\"x &gt; y\" b='1 > 0'><!-- <d><d> --><![CDATA[<d>]]><s/>text</r>",
        "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<r>caf\xc3\xa9 \xf0\x9f\xa5\x81</r>",
        "<?xml version=\"1.0\"?>\n<!-- before --><r/>\n<!-- after -->",
        std::string("<r/>\0\0", 6),
        "<r base64:a=\"0.\" base64:b=\"" + block + "\"><s base64:c=\"text without a dot\"/></r>",
        nested(outsidexml::kMaxDepth),
    };
    auto limits = limitsOf(1 << 20);
    limits.maxBase64Bytes = 1024;
    for (const auto& text : good)
    {
        const auto document = parseBytes(text, limits);
        ASSERT_NE(document.root, nullptr) << text.substr(0, 60) << ": " << document.error;
        EXPECT_EQ(document.error, "");
        // As the framework reads a file: without its byte order mark.
        const auto plain = text.rfind("\xef\xbb\xbf", 0) == 0 ? text.substr(3) : text;
        const auto framework = juce::parseXML(juce::String::fromUTF8(plain.data(), (int) plain.size()));
        ASSERT_NE(framework, nullptr) << text.substr(0, 60);
        // The false argument makes the order of attributes count too, not just their names and
        // values.
        EXPECT_TRUE(document.root->isEquivalentTo(framework.get(), false)) << text.substr(0, 60);
    }

    // The base64 values the checks let through decode to the bytes that were written.
    const auto tree = juce::ValueTree::fromXml(*parseBytes(good[4], limits).root);
    // ValueTree::fromXml turns a "base64:b" attribute into a binary property named "b", which is
    // why the prefix is missing here. The null check must come first, as the next line
    // dereferences the pointer.
    ASSERT_NE(tree["b"].getBinaryData(), nullptr);
    EXPECT_EQ(tree["b"].getBinaryData()->toBase64Encoding().toStdString(), block);
    // A size of 0 with no text after the dot becomes an empty block, not a string.
    EXPECT_EQ(tree["a"].getBinaryData()->getSize(), 0u);
}

TEST(OutsideXml, Latin1IsReadOnlyWhenAsked)
{
    // 0xE9 opens a three-byte sequence in UTF-8, but a quote follows it, so these bytes are only
    // valid when read as Latin-1.
    const std::string latin1 = "<KorvantaKit name=\"Caf\xe9\"/>";
    EXPECT_EQ(parseBytes(latin1, limitsOf(1024)).error, reason::notUtf8);

    const auto document = parseBytes(latin1, limitsOf(1024, outsidexml::Encoding::utf8OrLatin1));
    ASSERT_NE(document.root, nullptr);
    // The single Latin-1 byte E9 must arrive as the character that UTF-8 writes as C3 A9.
    EXPECT_EQ(document.root->getStringAttribute("name"), juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9")));

    // Read as Latin-1, the byte that was past the end is a letter and the document stays unclosed.
    EXPECT_EQ(parseBytes("<i>\xff", limitsOf(1024, outsidexml::Encoding::utf8OrLatin1)).error, reason::notXml);
    // Latin-1 text is checked as any other.
    EXPECT_EQ(parseBytes("<r>\xe9<?a?>b</r>", limitsOf(1024, outsidexml::Encoding::utf8OrLatin1)).error,
              reason::processingInstruction);
}

TEST(OutsideXml, FactoryPresetsAndKitsReadUnchanged)
{
    // Counts the documents compared. Without the final check, a change to the resource names would
    // make the filter skip everything and the test would pass having read nothing.
    int checked = 0;
    for (int i = 0; i < numEmbeddedResources(); ++i)
    {
        const juce::String name(embeddedResources()[i].name);
        if (! name.contains("_kvtpreset_sealed") && ! name.contains("_kvkit_sealed"))
            continue;
        const auto block = readEmbeddedResource(name);
        const auto document = outsidexml::parse(block.getData(), block.getSize(), limitsOf(64 * 1024 * 1024));
        ASSERT_NE(document.root, nullptr) << name << ": " << document.error;
        const auto framework = juce::parseXML(block.toString());
        ASSERT_NE(framework, nullptr) << name;
        // Compares the written text of both trees, so a difference in any element, attribute or
        // text shows up in the failure message.
        EXPECT_EQ(document.root->toString().toStdString(), framework->toString().toStdString()) << name;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the program holds factory presets and kits";
}

TEST(OutsideXml, SingleLineTextLeavesOutTheTextOfMixedElements)
{
    // The framework's single-line writer reads a null line ending on this element.
    const auto mixed = juce::parseXML("<KorvantaKit>t<b><c/></b></KorvantaKit>");
    ASSERT_NE(mixed, nullptr);
    // The "t" is dropped because it stands beside a child element; the elements themselves are all
    // kept.
    EXPECT_EQ(outsidexml::singleLineText(*mixed), "<KorvantaKit><b><c/></b></KorvantaKit>");

    // Elements holding only text or only elements are written as the framework writes them.
    const auto plain = juce::parseXML("<k a=\"1\"><t n=\"x\">some &amp; text</t><e><f/></e></k>");
    ASSERT_NE(plain, nullptr);
    // Checked twice: against the framework's writer, and below against a fixed string, so a change
    // in the framework's output is noticed as well.
    EXPECT_EQ(outsidexml::singleLineText(*plain),
              plain->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    EXPECT_EQ(outsidexml::singleLineText(*plain), "<k a=\"1\"><t n=\"x\">some &amp; text</t><e><f/></e></k>");
}

TEST(OutsideXml, ReadsOnlyRegularFilesUpToTheCap)
{
    // createTempFile only picks an unused name, so the folder has to be created before anything is
    // put in it.
    const auto folder = juce::File::createTempFile("outsidexml");
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile("a.xml");
    ASSERT_TRUE(file.replaceWithText("<r/>"));

    // "<r/>" is 4 bytes: a cap of 4 reads it and a cap of 3 refuses it.
    EXPECT_NE(outsidexml::readFile(file, limitsOf(4)).root, nullptr);
    EXPECT_EQ(outsidexml::readFile(file, limitsOf(3)).error, reason::tooLarge);
    // A folder and a missing file give the same error.
    EXPECT_EQ(outsidexml::readFile(folder, limitsOf(1024)).error, "cannot be read");
    EXPECT_EQ(outsidexml::readFile(folder.getChildFile("missing.xml"), limitsOf(1024)).error, "cannot be read");
    folder.deleteRecursively();
}
} // namespace quillon::test
