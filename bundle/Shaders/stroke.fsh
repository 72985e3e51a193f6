// A label with an outline: where the text's texels (premultiplied) leave
// room, the outline shows in strokeColor (0-255 values) wherever text lies
// within one texel (blurSize) around.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform vec2 blurSize;
uniform vec3 strokeColor;

void main() {
    vec4 text = texture2D(CC_Texture0, v_texCoord);
    float around = 0.0;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            around = max(around, texture2D(CC_Texture0, v_texCoord + vec2(float(i), float(j)) * blurSize).a);
        }
    }
    vec4 outline = vec4(strokeColor / 255.0 * around, around);
    gl_FragColor = (text + outline * (1.0 - text.a)) * v_fragmentColor;
}
