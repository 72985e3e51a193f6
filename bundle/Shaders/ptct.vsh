// Position, texture coordinates and colour of a sprite, and the texture
// coordinates of the sprite mixed in (a_texCoord1).
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute vec2 a_texCoord1;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord1;

void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_texCoord1 = a_texCoord1;
}
