/*
 * Builds a button from up to three sprites that are all children at once, of which updateImages()
 * leaves one visible after each change of state. The sprites and the caption are plain pointers,
 * kept alive by being children of the item.
 */
#include "scene/MenuItem.h"

#include <algorithm>

#include "scene/Sprite.h"

namespace eng {
namespace {

Sprite* spriteOrNull(const std::string& path) { return path.empty() ? nullptr : Sprite::create(path); }

}  // namespace

MenuItem* MenuItem::create(const std::string& normalPath, const std::string& selectedPath, Callback callback) {
    return create(normalPath, selectedPath, "", std::move(callback));
}

MenuItem* MenuItem::create(const std::string& normalPath, const std::string& selectedPath,
                           const std::string& disabledPath, Callback callback) {
    return createWithSprites(spriteOrNull(normalPath), spriteOrNull(selectedPath), spriteOrNull(disabledPath),
                             std::move(callback));
}

MenuItem* MenuItem::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    return eng::create<MenuItem>(normal, selected, disabled, std::move(callback));
}

bool MenuItem::init(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    // An empty sprite stands in for a missing normal picture, so normal_ is not null after init()
    // and getVisibleImage() can fall back on it.
    normal_ = normal ? normal : Sprite::create();
    selectedImage_ = selected;
    disabledImage_ = disabled;
    for (Sprite* image : {normal_, selectedImage_, disabledImage_}) {
        if (!image) continue;
        // The bottom left corners meet at the item's origin, so the pictures overlap whatever
        // their sizes.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, 0);
    }
    setContentSize(normal_->getContentSize());
    callback_ = std::move(callback);
    updateImages();
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // A copy: the callback may replace itself or drop the item.
    Callback callback = callback_;
    // Keeps the item alive if the callback removes it from its menu. The release() below may
    // destroy it, so no member may be used after that.
    retain();
    callback(this);
    release();
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    updateImages();
}

void MenuItem::setSelected(bool selected) {
    selected_ = selected;
    updateImages();
}

Sprite* MenuItem::getVisibleImage() const {
    // A disabled item without a disabled picture shows the normal one, even while selected.
    if (!enabled_ && disabledImage_) return disabledImage_;
    if (enabled_ && selected_ && selectedImage_) return selectedImage_;
    return normal_;
}

void MenuItem::updateImages() {
    Sprite* visible = getVisibleImage();
    for (Sprite* image : {normal_, selectedImage_, disabledImage_})
        if (image) image->setVisible(image == visible);
}

void MenuItem::setCaption(Node* caption) {
    if (caption_) removeChild(caption_, true);
    caption_ = caption;
    if (!caption_) return;
    // Computed once: a later change of content size does not move the caption.
    caption_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(caption_, 1);
}

Rect MenuItem::rect() const {
    Rect box = getBoundingBox();
    // A 40 x 30 box at (100, 100) with a smallest target of 60 x 60 becomes 60 x 60 at (90, 85),
    // keeping its centre at (120, 115).
    const float grownWidth = std::max(box.size.width, smallestTarget_.width);
    const float grownHeight = std::max(box.size.height, smallestTarget_.height);
    box.origin.x -= (grownWidth - box.size.width) / 2;
    box.origin.y -= (grownHeight - box.size.height) / 2;
    box.size = {grownWidth, grownHeight};
    return box;
}

}  // namespace eng
