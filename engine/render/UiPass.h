#pragma once
// The screen elements over the world, from the plain draw list: faces (nine-sliced sprites,
// night skies drawn as star fields, flat rectangles), labels and models in their rects.
namespace engine {

struct RenderContext;

namespace UiPass {
void Draw(RenderContext& context);
}

}  // namespace engine
