#include "translator/frontend/char_list.h"

#include <algorithm>
#include <vector>

#include "translator/frontend/diagnostics.h"

namespace pelorin {

// A piece of joined text: a run of characters (leaf) or two pieces in a row.
struct CharList::Node {
    std::size_t length = 0;
    CharRun text;  // the characters of a leaf
    mutable std::shared_ptr<const Node> left;
    mutable std::shared_ptr<const Node> right;

    explicit Node(CharRun leafText) : length(leafText.size()), text(std::move(leafText)) {}
    Node(std::shared_ptr<const Node> l, std::shared_ptr<const Node> r)
        : length(l->length + r->length), left(std::move(l)), right(std::move(r)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Pieces can nest as deeply as the source does: release them without recursion.
    ~Node() {
        std::vector<std::shared_ptr<const Node>> pending;
        if (left) pending.push_back(std::move(left));
        if (right) pending.push_back(std::move(right));
        while (!pending.empty()) {
            std::shared_ptr<const Node> node = std::move(pending.back());
            pending.pop_back();
            if (node.use_count() == 1) {
                if (node->left) pending.push_back(std::move(node->left));
                if (node->right) pending.push_back(std::move(node->right));
            }
        }
    }
};

namespace {

// Below this size a joined list is copied; from it on it is shared. Copying small
// lists keeps the pieces few; sharing large ones keeps nesting linear.
constexpr std::size_t kShareThreshold = 512;

// A tail this long that is full becomes a piece of its own instead of growing
// into a copy of twice its size: a long list costs its length, not the double.
constexpr std::size_t kTailPiece = 1 << 16;

using NodePtr = std::shared_ptr<const CharList::Node>;

NodePtr concat(NodePtr left, NodePtr right) {
    if (!left) return right;
    if (!right) return left;
    return std::make_shared<const CharList::Node>(std::move(left), std::move(right));
}

// Visits the leaves in order until `visit` answers false.
template <typename Visit>
bool walkLeaves(const NodePtr& root, Visit&& visit) {
    if (!root) return true;
    std::vector<const CharList::Node*> stack{root.get()};
    while (!stack.empty()) {
        const CharList::Node* node = stack.back();
        stack.pop_back();
        if (node->left) {
            stack.push_back(node->right.get());
            stack.push_back(node->left.get());
        } else if (!node->text.empty() && !visit(node->text.view())) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CharList::clear() {
    rope_.reset();
    ropeLength_ = 0;
    tail_.clear();
    cursor_ = 0;
    nonEmpty_ = false;
}

std::size_t CharList::length() const {
    if (!nonEmpty_) return 0;
    return ropeLength_ + tail_.size();
}

void CharList::freezeTail() const {
    if (tail_.empty()) return;
    ropeLength_ += tail_.size();
    rope_ = concat(std::move(rope_), std::make_shared<const Node>(std::move(tail_)));
    tail_.clear();
}

void CharList::growTail(std::size_t adding) {
    if (tail_.size() >= kTailPiece) {
        freezeTail();
        tail_.reserve(std::max(kTailPiece, adding));
    }
}

void CharList::flattenInto(std::string& out) const {
    walkLeaves(rope_, [&out](std::string_view run) {
        out.append(run);
        return true;
    });
    out.append(tail_.view());
}

void CharList::insertAfterCursor(char character) {
    insertText(std::string_view(&character, 1), false);
}

void CharList::insertText(std::string_view text, bool cursorFollows) {
    if (text.empty()) return;
    if (!nonEmpty_) {
        rope_.reset();
        ropeLength_ = 0;
        tail_.assign(text);
        cursor_ = cursorFollows ? text.size() - 1 : 0;
        nonEmpty_ = true;
        return;
    }
    const std::size_t position = cursor_ + 1;
    if (position == ropeLength_ + tail_.size()) {  // the usual case: the cursor ends the list
        appendToTail(text);
        if (cursorFollows) cursor_ += text.size();
        return;
    }
    if (position < ropeLength_) {
        // Inserting inside joined text: take the whole list into the tail first.
        std::string all;
        all.reserve(ropeLength_ + tail_.size() + text.size());
        flattenInto(all);
        rope_.reset();
        ropeLength_ = 0;
        tail_.assign(all);
    }
    tail_.insert(position - ropeLength_, text);
    if (cursorFollows) cursor_ += text.size();
}

void CharList::advance() {
    if (nonEmpty_ && cursor_ + 1 < length()) ++cursor_;
}

void CharList::moveToEnd() {
    if (nonEmpty_) cursor_ = length() - 1;
}

void CharList::appendList(const CharList& source, CharList& target) {
    if (!target.nonEmpty_) abortRun();
    if (!source.nonEmpty_) return;
    if (&source == &target || source.length() < kShareThreshold) {
        if (!source.rope_ && &source != &target) {
            target.appendToTail(source.tail_.view());
            return;
        }
        std::string copy;
        source.flattenInto(copy);
        target.appendToTail(copy);
        return;
    }
    target.freezeTail();
    source.freezeTail();
    target.rope_ = concat(std::move(target.rope_), source.rope_);
    target.ropeLength_ += source.ropeLength_;
}

Text CharList::toText() const {
    Text text;
    forEachRunUntil([&text](std::string_view run) {
        text.append(run.substr(0, kMaxTextLength - text.size()));
        return text.size() < kMaxTextLength;
    });
    return text;
}

void CharList::forEachRun(const std::function<void(std::string_view)>& visit) const {
    forEachRunUntil([&visit](std::string_view run) {
        visit(run);
        return true;
    });
}

void CharList::forEachRunUntil(const std::function<bool(std::string_view)>& visit) const {
    if (!nonEmpty_) return;
    if (!walkLeaves(rope_, visit)) return;
    if (!tail_.empty()) visit(tail_.view());
}

std::string CharList::contents() const {
    std::string all;
    if (nonEmpty_) flattenInto(all);
    return all;
}

}  // namespace pelorin
