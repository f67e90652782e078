list(APPEND GHAST_PLATFORM_SOURCES
  platform/ui/Button.cpp
  platform/ui/Canvas.cpp
  platform/ui/CanvasGroup.cpp
  platform/ui/Dropdown.cpp
  platform/ui/EventSystem.cpp
  platform/ui/Graphic.cpp
  platform/ui/Image.cpp
  platform/ui/RectTransform.cpp
  platform/ui/ScrollRect.cpp
  platform/ui/Selectable.cpp
  platform/ui/Slider.cpp
  platform/ui/Sprite.cpp
  platform/ui/Text.cpp
  platform/ui/Toggle.cpp
  platform/ui/ToggleGroup.cpp
)
