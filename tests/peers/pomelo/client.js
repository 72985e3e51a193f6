// A pomelo client in Node on npm's pomelo-protocol, for smoke checks and the
// side-by-side benchmark.
//   node client.js PORT CA_FILE smoke
//   node client.js PORT CA_FILE bench COUNT [DEPTH]
//     -> prints one JSON line of figures; DEPTH requests in flight (default 1)
'use strict';
var tls = require('tls');
var fs = require('fs');
var protocol = require('pomelo-protocol');
var Package = protocol.Package;
var Message = protocol.Message;

var port = Number(process.argv[2]);
var ca = fs.readFileSync(process.argv[3]);
var mode = process.argv[4] || 'smoke';
var count = Number(process.argv[5] || 10000);
var depth = Number(process.argv[6] || 1);

var socket = tls.connect({ host: '127.0.0.1', port: port, ca: ca, servername: 'localhost' });
var dict = {};
var reqId = 0;
var pending = {};
var buffered = Buffer.alloc(0);
var heartbeatTimer = null;
var heartbeat = 3;

function send(type, body) { socket.write(Package.encode(type, body)); }

function request(route, msg, cb) {
  reqId++;
  pending[reqId] = { route: route, cb: cb };
  var compress = dict[route] !== undefined;
  var body = Message.encode(reqId, Message.TYPE_REQUEST, compress ? 1 : 0,
                            compress ? dict[route] : route,
                            protocol.strencode(JSON.stringify(msg)));
  send(Package.TYPE_DATA, body);
}

function onPackage(pkg) {
  if (pkg.type === Package.TYPE_HANDSHAKE) {
    var hs = JSON.parse(protocol.strdecode(pkg.body));
    heartbeat = hs.sys.heartbeat || 3;
    dict = hs.sys.dict || {};
    send(Package.TYPE_HANDSHAKE_ACK);
    run();
  } else if (pkg.type === Package.TYPE_HEARTBEAT) {
    clearTimeout(heartbeatTimer);
    heartbeatTimer = setTimeout(function() { send(Package.TYPE_HEARTBEAT); }, heartbeat * 1000);
  } else if (pkg.type === Package.TYPE_DATA) {
    var msg = Message.decode(pkg.body);
    if (msg.id && pending[msg.id]) {
      var p = pending[msg.id];
      delete pending[msg.id];
      p.cb(JSON.parse(protocol.strdecode(msg.body)));
    }
  }
}

socket.on('data', function(data) {
  buffered = Buffer.concat([buffered, data]);
  while (buffered.length >= 4) {
    var len = (buffered[1] << 16) | (buffered[2] << 8) | buffered[3];
    if (buffered.length < 4 + len) break;
    var pkgs = Package.decode(buffered.slice(0, 4 + len));
    buffered = buffered.slice(4 + len);
    (Array.isArray(pkgs) ? pkgs : [pkgs]).forEach(onPackage);
  }
});
socket.on('error', function(e) { console.error('error', e.message); process.exit(1); });
socket.on('secureConnect', function() {
  send(Package.TYPE_HANDSHAKE, protocol.strencode(JSON.stringify({
    sys: { type: 'node-bench', version: '0.1.0' }, user: {} })));
});

function finish(code) { clearTimeout(heartbeatTimer); socket.end(); process.exit(code); }

function run() {
  if (mode === 'smoke') {
    request('connector.entryHandler.echo', { hello: 'world' }, function(resp) {
      console.log(JSON.stringify(resp));
      finish(0);
    });
    return;
  }
  // DEPTH requests in flight: round-trip latency and requests/s.
  var lat = [];
  var issued = 0;
  var answered = 0;
  var start = process.hrtime.bigint();
  function issue() {
    var t0 = process.hrtime.bigint();
    var seq = issued++;
    request('connector.entryHandler.echo', { seq: seq, text: 'benchmark payload' }, function() {
      lat.push(Number(process.hrtime.bigint() - t0) / 1000);
      answered++;
      if (answered === count) {
        var total = Number(process.hrtime.bigint() - start) / 1e9;
        lat.sort(function(a, b) { return a - b; });
        console.log(JSON.stringify({ requests: count, seconds: total, rps: count / total,
          p50_us: lat[Math.floor(count * 0.5)], p99_us: lat[Math.floor(count * 0.99)] }));
        finish(0);
      } else if (issued < count) {
        issue();
      }
    });
  }
  for (var k = 0; k < depth && issued < count; k++) issue();
}
