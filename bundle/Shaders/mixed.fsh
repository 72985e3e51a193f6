// Two-texture mixing: the sprite's texels times those of the sprite mixed
// in, which tints and masks it, times the sprite's colour.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord1;

uniform sampler2D CC_Texture0;
uniform sampler2D CC_Texture1;

void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord) * texture2D(CC_Texture1, v_texCoord1);
}
