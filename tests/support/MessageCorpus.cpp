#include "MessageCorpus.h"

#include <array>

#include "compaction/Gs1ElementString.h"

namespace dmxtest {

namespace {

const std::string digitSet = "0123456789";
const std::string capitalSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string alphanumericSet = digitSet + capitalSet;
const std::array<const char*, 16> words = {"data",   "matrix", "label",  "order", "parcel", "Lot",
                                           "Serial", "the",    "SHIP",   "to",    "from",   "Item",
                                           "weight", "batch",  "Expiry", "and"};
const std::array<const char*, 6> accented = {"\xC3\xA9", "\xC3\xA8", "\xC3\xBC",
                                             "\xC3\xB6", "\xC3\xA7", "\xC3\x9F"};

dmx::ByteVector bytesOf(const std::string& text) {
    return dmx::ByteVector(text.begin(), text.end());
}

}  // namespace

int MessageCorpus::uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

std::string MessageCorpus::pick(const std::string& alphabet, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) {
        out += alphabet[static_cast<size_t>(uniform(0, static_cast<int>(alphabet.size()) - 1))];
    }
    return out;
}

std::string MessageCorpus::pickWord() {
    return words[static_cast<size_t>(uniform(0, static_cast<int>(words.size()) - 1))];
}

MessageCorpus::Message MessageCorpus::make(Kind kind) {
    Message message;
    message.label = nameOf(kind);
    std::string out;
    switch (kind) {
        case gs1: {
            // GTIN, expiry, then a lot and a serial of mixed content, separated as the parser does.
            out = "01" + pick(digitSet, 14) + "17" + pick(digitSet, 6) + "10" +
                  pick(uniform(0, 1) == 0 ? alphanumericSet : digitSet, uniform(4, 20));
            out += static_cast<char>(dmx::gs1Separator);
            out += "21" + pick(alphanumericSet + "abcdef", uniform(4, 20));
            message.gs1 = true;
            break;
        }
        case url:
            out = "https://" + pickWord() + ".example.com/" + pickWord() + "/" +
                  pick(digitSet, uniform(2, 8)) + "?id=" + pick(alphanumericSet, uniform(4, 12));
            break;
        case partNumber:
            out = pick(capitalSet, uniform(2, 4)) + "-" + pick(digitSet, uniform(4, 8)) + "-" +
                  pick(alphanumericSet, uniform(2, 6));
            break;
        case digits:
            out = pick(digitSet, uniform(1, 120));
            break;
        case text:
            for (int w = uniform(2, 12); w > 0; --w) {
                out += pickWord() + (uniform(0, 5) == 0 ? ", " : " ");
            }
            break;
        case x12Segment:
            for (int s = uniform(1, 5); s > 0; --s) {
                out += pick(capitalSet, 3) + "*" + pick(alphanumericSet, uniform(2, 9)) + "*" +
                       pick(digitSet, uniform(1, 6)) + ">" + pick(capitalSet, 2) + "\r";
            }
            break;
        case edifactSegment:
            for (int s = uniform(1, 5); s > 0; --s) {
                out += pick(capitalSet, 3) + "+" + pick(alphanumericSet, uniform(2, 9)) + ":" +
                       pick(digitSet, uniform(1, 6)) + "+" + pick(capitalSet + " ", uniform(3, 10)) + "'";
            }
            break;
        case binary:
            for (int i = uniform(1, 300); i > 0; --i) {
                out += static_cast<char>(uniform(0, 255));
            }
            break;
        case accentedUtf8:
            for (int w = uniform(2, 10); w > 0; --w) {
                out += pickWord() + accented[static_cast<size_t>(uniform(0, 5))] + " ";
            }
            break;
        case longText:
            for (int w = uniform(150, 300); w > 0; --w) {
                out += pickWord() + " ";
            }
            break;
        case kindCount:
            break;
    }
    message.bytes = bytesOf(out);
    message.label += ", " + std::to_string(out.size()) + " bytes";
    return message;
}

std::vector<MessageCorpus::Message> MessageCorpus::everyKind(int count) {
    std::vector<Message> messages;
    for (int kind = 0; kind < kindCount; ++kind) {
        for (int i = 0; i < count; ++i) {
            messages.push_back(make(static_cast<Kind>(kind)));
        }
    }
    return messages;
}

std::string MessageCorpus::nameOf(Kind kind) {
    constexpr std::array<const char*, kindCount> names = {
        "GS1 element string", "URL",    "part number",    "digits",   "text", "X12 segments",
        "EDIFACT segments",   "binary", "accented UTF-8", "long text"};
    return names[static_cast<size_t>(kind)];
}

}  // namespace dmxtest
