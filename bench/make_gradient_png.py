# Writes a smooth opaque RGB PNG of WIDTH x HEIGHT pixels a row at a time (zlib level 1):
# python3 make_gradient_png.py WIDTH HEIGHT OUT.png
import zlib, struct, sys
w,h=int(sys.argv[1]),int(sys.argv[2])
def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)
co=zlib.compressobj(1)
out=[b'\x89PNG\r\n\x1a\n',chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))]
data=[]
import array
rowbase=bytes((x*255//(w-1))&255 for x in range(w))
for y in range(h):
    g=y*255//(h-1)
    row=bytearray(w*3)
    row[0::3]=rowbase; row[1::3]=bytes([g])*w; row[2::3]=bytes(((x+y)//64)&255 for x in range(0,w))
    data.append(co.compress(b'\x00'+bytes(row)))
data.append(co.flush())
out.append(chunk(b'IDAT',b''.join(data))); out.append(chunk(b'IEND',b''))
open(sys.argv[3],'wb').write(b''.join(out))
