// Gaussian blur of the sprite's texture: a 5 x 5 binomial kernel whose taps
// lie blurSize apart (one texel times the sprite's factor), less substract,
// tinted by the sprite's colour.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform vec2 blurSize;
uniform vec4 substract;

float weight(int i) {
    if (i == 0 || i == 4) return 1.0;
    if (i == 1 || i == 3) return 4.0;
    return 6.0;
}

void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            vec2 offset = vec2(float(i - 2), float(j - 2)) * blurSize;
            sum += texture2D(CC_Texture0, v_texCoord + offset) * (weight(i) * weight(j));
        }
    }
    gl_FragColor = (sum / 256.0 - substract) * v_fragmentColor;
}
