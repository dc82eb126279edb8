/*
 * Turns a RenderState into GL calls. Apply sets or disables each state it covers, so a draw does
 * not depend on what the last one left behind.
 */
#include "engine/render/RenderState.h"

#include "engine/render/GlInternal.h"

namespace gfx {

void RenderState::Apply(bool flipWinding) const {
    switch (blend) {
    case BlendMode::Off: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
        // colour factors would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    // Our space is left-handed, so clockwise on screen faces the viewer; a mirrored object turns it over.
    glFrontFace(flipWinding ? GL_CCW : GL_CW);
    // GL writes no depth while the depth test is off, so zWrite matters only together with zTest.
    glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
    if (zTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

} // namespace gfx
