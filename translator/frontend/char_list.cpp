#include "translator/frontend/char_list.h"

#include <algorithm>
#include <vector>

#include "translator/frontend/diagnostics.h"

namespace pelorin {

// A piece of joined text: the pieces before it, a run of characters, the
// pieces after it (each part may be empty).
struct CharList::Node {
    std::size_t length = 0;
    mutable std::shared_ptr<const Node> left;
    CharRun text;
    mutable std::shared_ptr<const Node> right;

    Node(std::shared_ptr<const Node> l, CharRun t, std::shared_ptr<const Node> r)
        : length((l ? l->length : 0) + t.size() + (r ? r->length : 0)),
          left(std::move(l)),
          text(std::move(t)),
          right(std::move(r)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static bool soleJoin(const std::shared_ptr<const Node>& node) {
        return node && node.use_count() == 1 && (node->left || node->right);
    }

    // Pieces can nest as deeply as the source does: release them without recursion.
    ~Node() {
        // Leaves, and pieces that others hold too, end here without going deeper.
        if (!soleJoin(left) && !soleJoin(right)) return;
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

// Visits the runs in order until `visit` answers false.
template <typename Visit>
bool walkLeaves(const NodePtr& root, Visit&& visit) {
    if (!root) return true;
    // Each node is met twice: first to go into its left pieces, then for its
    // own run and its right pieces.
    struct Step {
        const CharList::Node* node;
        bool leftDone;
    };
    std::vector<Step> stack{{root.get(), false}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (!step.leftDone) {
            stack.push_back({step.node, true});
            if (step.node->left) stack.push_back({step.node->left.get(), false});
            continue;
        }
        if (!step.node->text.empty() && !visit(step.node->text.view())) return false;
        if (step.node->right) stack.push_back({step.node->right.get(), false});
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
    rope_ = std::make_shared<const Node>(std::move(rope_), std::move(tail_), nullptr);
    ropeLength_ = rope_->length;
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
    // The target's pieces and run and the source's pieces become one piece; a
    // short run at the source's end is copied after it rather than frozen.
    const bool copyTail = source.tail_.size() < kShareThreshold;
    if (!copyTail) source.freezeTail();
    target.rope_ = std::make_shared<const Node>(std::move(target.rope_), std::move(target.tail_),
                                                source.rope_);
    target.ropeLength_ = target.rope_->length;
    target.tail_.clear();
    if (copyTail) target.appendToTail(source.tail_.view());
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
