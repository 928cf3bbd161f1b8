#include "menu/launch_table.h"

#include <algorithm>
#include <span>

namespace toolmenu {
namespace {

class TailBuilder {
  public:
    TailBuilder() { tail_.fill(' '); }
    TailBuilder& add(std::span<const std::uint8_t> cells) {
        for (std::uint8_t c : cells)
            if (length_ < tail_.size()) tail_[length_++] = c;
        return *this;
    }
    TailBuilder& add(std::string_view text) {
        return add({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    std::array<std::uint8_t, commandTailLength> blankPadded() const { return tail_; }

  private:
    std::array<std::uint8_t, commandTailLength> tail_{};
    std::size_t length_ = 0;
};

template <std::size_t cells>
std::span<const std::uint8_t> allCells(const Entry<cells>& entry) {
    return entry.text().first(cells);
}

}  // namespace

const LaunchEntry* launchEntryFor(int choice) {
    auto found = std::find_if(launchTable.begin(), launchTable.end(),
                              [choice](const LaunchEntry& e) { return e.choice == choice; });
    return found == launchTable.end() ? nullptr : &*found;
}

std::array<std::uint8_t, commandTailLength> commandTailFor(const ToolMenu& menu, int choice) {
    TailBuilder tail;
    switch (choice) {
        case 1:
        case 8:
            tail.add(allCells(menu.firstEntry));
            break;
        case 2:
            tail.add(allCells(menu.firstEntry)).add(allCells(menu.secondEntry).first(10));
            break;
        case 3:
            tail.add(" L ").add(allCells(menu.firstEntry)).add(allCells(menu.thirdEntry));
            break;
        case 4:
            tail.add(" U ").add(allCells(menu.thirdEntry));
            break;
        default:  // 5 and 7: nothing but blanks
            break;
    }
    return tail.blankPadded();
}

}  // namespace toolmenu
