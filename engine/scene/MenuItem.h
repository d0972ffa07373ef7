#pragma once
#include <functional>
#include <string>

#include "scene/Node.h"

namespace eng {

class Sprite;

// A button of a Menu: a normal picture, and optionally a selected one (shown while pressed,
// or while the game marks the item selected) and a disabled one. Content size is the normal
// picture's; the anchor is the centre. A caption (usually a Label) sits centred on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    // Paths relative to the assets root; an empty path means no such picture.
    static MenuItem* create(const std::string& normalPath, const std::string& selectedPath,
                            Callback callback);
    static MenuItem* create(const std::string& normalPath, const std::string& selectedPath,
                            const std::string& disabledPath, Callback callback);
    static MenuItem* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                       Callback callback);

    bool init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the callback when the item is enabled.
    void activate();
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    // Replaces the caption; it is added as a child centred on the item, above the pictures.
    void setCaption(Node* caption);
    Node* getCaption() const { return caption_; }
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImage_; }
    Sprite* getDisabledImage() const { return disabledImage_; }
    // The picture that shows now.
    Sprite* getVisibleImage() const;

    // The item's rectangle in its parent's space, where a touch hits it: its picture's box,
    // grown to at least this size (in the parent's units) about its centre, so that a small
    // picture is still a target a finger can hit.
    Rect rect() const;
    void setSmallestTarget(const Size& size) { smallestTarget_ = size; }

private:
    void updateImages();

    Size smallestTarget_;

    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabledImage_ = nullptr;
    Node* caption_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
