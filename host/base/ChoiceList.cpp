#include "base/ChoiceList.h"

namespace pmphost {

std::string choiceList(const std::vector<std::string>& choices) {
    std::string list;
    for (size_t at = 0; at < choices.size(); ++at) {
        list += (at == 0 ? "" : at + 1 == choices.size() ? " or " : ", ") + choices[at];
    }
    return list;
}

}  // namespace pmphost
