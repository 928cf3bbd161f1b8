#include "translator/frontend/char_list.h"

#include <vector>

#include "translator/frontend/diagnostics.h"

namespace pelorin {

// A piece of joined text: a run of characters (leaf) or two pieces in a row.
struct CharList::Node {
    std::size_t length = 0;
    std::string text;  // the characters of a leaf
    mutable std::shared_ptr<const Node> left;
    mutable std::shared_ptr<const Node> right;

    Node(std::string leafText) : length(leafText.size()), text(std::move(leafText)) {}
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
        } else if (!node->text.empty() && !visit(std::string_view(node->text))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void CharList::clear() {
    rope_.reset();
    tail_.clear();
    cursor_ = 0;
    nonEmpty_ = false;
}

std::size_t CharList::length() const {
    if (!nonEmpty_) return 0;
    return (rope_ ? rope_->length : 0) + tail_.size();
}

void CharList::freezeTail() const {
    if (tail_.empty()) return;
    rope_ = concat(std::move(rope_), std::make_shared<const Node>(std::move(tail_)));
    tail_.clear();
}

void CharList::flattenInto(std::string& out) const {
    walkLeaves(rope_, [&out](std::string_view run) {
        out.append(run);
        return true;
    });
    out.append(tail_);
}

void CharList::insertAfterCursor(char character) {
    insertText(std::string_view(&character, 1), false);
}

void CharList::appendText(std::string_view text) {
    insertText(text, true);
}

void CharList::insertText(std::string_view text, bool cursorFollows) {
    if (text.empty()) return;
    if (!nonEmpty_) {
        rope_.reset();
        tail_.assign(text);
        cursor_ = cursorFollows ? text.size() - 1 : 0;
        nonEmpty_ = true;
        return;
    }
    const std::size_t ropeLength = rope_ ? rope_->length : 0;
    const std::size_t position = cursor_ + 1;
    if (position == ropeLength + tail_.size()) {  // the usual case: the cursor ends the list
        tail_.append(text);
        if (cursorFollows) cursor_ += text.size();
        return;
    }
    if (position < ropeLength) {
        // Inserting inside joined text: take the whole list into the tail first.
        std::string all;
        all.reserve(ropeLength + tail_.size() + text.size());
        flattenInto(all);
        rope_.reset();
        tail_ = std::move(all);
    }
    const std::size_t offset = position - (rope_ ? rope_->length : 0);
    tail_.insert(offset, text);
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
            target.tail_.append(source.tail_);
            return;
        }
        std::string copy;
        source.flattenInto(copy);
        target.tail_.append(copy);
        return;
    }
    target.freezeTail();
    source.freezeTail();
    target.rope_ = concat(std::move(target.rope_), source.rope_);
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
    if (!tail_.empty()) visit(tail_);
}

std::string CharList::contents() const {
    std::string all;
    if (nonEmpty_) flattenInto(all);
    return all;
}

}  // namespace pelorin
