// Test peer: a WebSocket echo server over TLS on npm's ws.
//   node server.js CERT KEY
// Listens on a loopback port the kernel chooses and prints "ready PORT" once
// it does; its standard input is a pipe from the test, whose end ends it.
// Every message comes back as it came (text or binary), except commands:
//   cmd:close:CODE:REASON  the server closes with CODE and REASON
//   cmd:kill               half a frame goes out, then the process dies
//   cmd:huge               a frame header announcing 2^40 bytes
//   cmd:fragments          a text message in three fragments, a ping between
//   cmd:ping:DATA          a ping with DATA; its pong comes back as "pong:DATA"
//   cmd:binary             a binary message of the bytes 00 01 02 ff
//   cmd:badutf8            a text frame that is not UTF-8
//   cmd:masked             a masked frame, which only clients may send
// A client offering the sub-protocols "chat" or "superchat" gets the first.
'use strict';
var fs = require('fs');
var https = require('https');
var WebSocketServer = require('ws').WebSocketServer;

var server = https.createServer({ cert: fs.readFileSync(process.argv[2]), key: fs.readFileSync(process.argv[3]) });
var wss = new WebSocketServer({
  server: server,
  handleProtocols: function(protocols) {
    for (var p of protocols) {
      if (p === 'chat' || p === 'superchat') return p;
    }
    return false;
  }
});

// A frame as a server writes it: FIN, the opcode, no mask.
function frame(fin, opcode, payload) {
  var head = payload.length < 126 ? Buffer.from([(fin ? 0x80 : 0) | opcode, payload.length])
                                  : Buffer.from([(fin ? 0x80 : 0) | opcode, 126, payload.length >> 8, payload.length & 0xff]);
  return Buffer.concat([head, payload]);
}

function command(ws, text) {
  var parts = text.split(':');
  var raw = ws._socket;
  switch (parts[1]) {
    case 'close':
      ws.close(Number(parts[2]), parts.slice(3).join(':'));
      return;
    case 'kill':
      raw.write(frame(true, 0x1, Buffer.from('a message cut short by the end of its server')).subarray(0, 20),
                function() { process.kill(process.pid, 'SIGKILL'); });
      return;
    case 'huge':
      raw.write(Buffer.from([0x82, 127, 0, 0, 1, 0, 0, 0, 0, 0]));
      return;
    case 'fragments':
      raw.write(Buffer.concat([frame(false, 0x1, Buffer.from('frag')), frame(true, 0x9, Buffer.from('between')),
                               frame(false, 0x0, Buffer.from('men')), frame(true, 0x0, Buffer.from('ted'))]));
      return;
    case 'ping':
      ws.ping(parts.slice(2).join(':'));
      return;
    case 'binary':
      ws.send(Buffer.from([0, 1, 2, 255]), { binary: true });
      return;
    case 'badutf8':
      raw.write(frame(true, 0x1, Buffer.from([0x61, 0xc3, 0x28])));
      return;
    case 'masked':
      raw.write(Buffer.from([0x81, 0x81, 1, 2, 3, 4, 0x61 ^ 1]));
      return;
  }
}

wss.on('connection', function(ws) {
  ws.on('message', function(data, isBinary) {
    if (!isBinary && data.toString().startsWith('cmd:')) {
      command(ws, data.toString());
    } else {
      ws.send(data, { binary: isBinary });
    }
  });
  ws.on('pong', function(data) { ws.send('pong:' + data.toString()); });
  ws.on('error', function() {});
});

server.listen(0, '127.0.0.1', function() {
  process.stdout.write('ready ' + server.address().port + '\n');
});
process.stdin.on('end', function() { process.exit(0); });
process.stdin.resume();
