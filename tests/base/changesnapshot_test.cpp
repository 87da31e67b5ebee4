#include <doctest/doctest.h>

#include "base/changesnapshot.h"
#include "core/stdtext.h"

#include <string>
#include <vector>

namespace {

void checkEntries(const ChangeSnapshot& snapshot, const std::vector<std::string>& expected) {
    REQUIRE(snapshot.size() == expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        CAPTURE(i);
        CHECK(text(snapshot.entry(i)) == expected[i]);
        CHECK(snapshot.equals(i, string(expected[i].data(), expected[i].size())));
    }
}

}  // namespace

TEST_CASE("a change snapshot keeps each entry apart whatever their lengths do") {
    ChangeSnapshot snapshot;
    std::vector<std::string> model = {"", "abcd", std::string("\0\0", 2), "", "xyz"};
    for (const std::string& entry : model)
        snapshot.append(string(entry.data(), entry.size()));
    checkEntries(snapshot, model);

    // Same length in place, longer, shorter, to empty and from empty.
    const std::pair<size_t, std::string> changes[] = {
        {1, "ABCD"}, {1, "longer text"}, {2, "!"}, {4, ""}, {0, "first"}, {3, "q"}, {1, ""},
    };
    for (const auto& change : changes) {
        CHECK(!snapshot.equals(change.first, string(change.second.data(), change.second.size())));
        snapshot.set(change.first, string(change.second.data(), change.second.size()));
        model[change.first] = change.second;
        checkEntries(snapshot, model);
    }

    snapshot.resize(7);
    model.resize(7);
    checkEntries(snapshot, model);
    snapshot.set(6, "end");
    model[6] = "end";
    checkEntries(snapshot, model);
    snapshot.resize(2);
    model.resize(2);
    checkEntries(snapshot, model);
    snapshot.append("again");
    model.push_back("again");
    checkEntries(snapshot, model);
}
